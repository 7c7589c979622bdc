/*
 * Drives the null audio device by hand and checks when a voice stops and where its playback time
 * stands. The usual order is to create a voice, set its clip, apply its settings and play it; clip
 * time then moves on through Update calls, so the tests need not wait in real time. The clips come
 * from audio_test::Tone, which fixes their length in seconds.
 */
#include "engine/audio/NullAudioDevice.h"

#include "WavFile.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::NullAudioDevice;
using engine::VoiceSettings;

/// Frames of 1/60 s until the voice stops, up to a limit.
int FramesUntilStopped(NullAudioDevice& device, engine::VoiceId voice, int limit = 10000) {
    int frames = 0;
    // The limit keeps a voice that does not end from hanging the test; the count returned is then
    // the limit itself, far from what the callers expect.
    while (device.IsPlaying(voice) && frames < limit) {
        device.Update(1.0f / 60.0f);
        ++frames;
    }
    return frames;
}

TEST(NullAudioDeviceTest, PlayingEndsAfterTheClipLengthOverThePitch) {
    struct Case {
        float length;
        float pitch;
        int frames;
    };
    // frames = ceil(length / pitch * 60)
    const Case cases[] = {
        {1.0f, 1.0f, 60}, {1.0f, 2.0f, 30}, {1.0f, 0.5f, 120}, {0.35f, 1.8f, 12}, {0.5f, 0.01f, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", pitch " << c.pitch);
        NullAudioDevice device;
        const auto voice = device.CreateVoice();
        device.SetClip(voice, audio_test::Tone(c.length));
        VoiceSettings settings;
        settings.pitch = c.pitch;
        device.Apply(voice, settings);
        device.Play(voice);
        EXPECT_TRUE(device.IsPlaying(voice));
        // One frame of slack covers the rounding of the summed 1/60 s steps. For 0.35 s at pitch
        // 1.8 the clip lasts 0.194 s, which is 11.67 frames, so it ends in the 12th.
        EXPECT_NEAR(FramesUntilStopped(device, voice), c.frames, 1);
        EXPECT_FLOAT_EQ(device.PlaybackTime(voice), 0.0f);
    }
}

TEST(NullAudioDeviceTest, OddPitchesAreClampedLikeTheRealDevice) {
    NullAudioDevice device;
    const auto voice = device.CreateVoice();
    device.SetClip(voice, audio_test::Tone(1.0f));
    VoiceSettings settings;
    settings.pitch = 100.0f;
    device.Apply(voice, settings);
    device.Play(voice);
    // At most 8 times as fast: 1 s lasts 0.125 s.
    EXPECT_NEAR(FramesUntilStopped(device, voice), 8, 1);
    // A negative pitch does not play backwards: it is raised to 0.01, so one second of Update
    // moves the clip by 0.01 s.
    settings.pitch = -3.0f;
    device.Apply(voice, settings);
    device.Play(voice);
    device.Update(1.0f);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.PlaybackTime(voice), 0.01f, 1e-4f);
}

TEST(NullAudioDeviceTest, LoopKeepsPlayingAndWraps) {
    NullAudioDevice device;
    const auto voice = device.CreateVoice();
    device.SetClip(voice, audio_test::Tone(0.5f));
    VoiceSettings settings;
    settings.loop = true;
    settings.pitch = 1.5f;
    device.Apply(voice, settings);
    device.Play(voice);
    for (int i = 0; i < 7; ++i) {
        device.Update(0.1f);
    }
    // 0.7 s at pitch 1.5 is 1.05 s of clip: twice round and 0.05 s into the third.
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.PlaybackTime(voice), 0.05f, 1e-3f);
    // 0.2 s at pitch 1.5 adds 0.3 s to the 0.05 s already played.
    device.Update(0.2f);
    EXPECT_NEAR(device.PlaybackTime(voice), 0.35f, 1e-3f);
    // Turning the loop off lets it run out.
    settings.loop = false;
    // The new settings reach the voice while it plays, without another Play. The next step would
    // take it from 0.35 s to 0.65 s, past the 0.5 s clip, so it ends there.
    device.Apply(voice, settings);
    device.Update(0.2f);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(NullAudioDeviceTest, PauseHoldsAndStopOrANewClipEnds) {
    NullAudioDevice device;
    const auto voice = device.CreateVoice();
    device.SetClip(voice, audio_test::Tone(1.0f));
    device.Play(voice);
    device.Update(0.25f);
    device.Pause(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    // Five seconds would run out the 1 s clip if paused time counted.
    device.Update(5.0f);
    device.UnPause(voice);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.PlaybackTime(voice), 0.25f, 1e-5f);

    device.SetClip(voice, audio_test::Tone(2.0f));
    EXPECT_FALSE(device.IsPlaying(voice));
    device.Play(voice);
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(NullAudioDeviceTest, NothingPlaysWithoutAClipOrVoice) {
    NullAudioDevice device;
    const auto voice = device.CreateVoice();
    device.Play(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    // The id is stale from here on, and the calls below must accept it and do nothing.
    device.DestroyVoice(voice);
    device.Play(voice);
    device.Update(1.0f);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.voiceCount(), 0u);
}

} // namespace
