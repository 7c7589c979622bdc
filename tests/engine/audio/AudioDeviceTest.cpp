#include "engine/audio/AudioDevice.h"

#include "TempDir.h"
#include "WavFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/core/Log.h"

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using engine::AudioBackend;
using engine::AudioDeviceSettings;
using engine::LogCapture;
using engine::LogLevel;
using engine::OpenAudioDevice;

class AudioDeviceTest : public ::testing::Test {
protected:
    // OpenAL Soft's output that needs no sound card; read when OpenAL first starts, so set before any device
    // opens.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }

    /// Polls until the voice stops or the wall-clock limit passes; returns the seconds waited.
    static double WaitUntilStopped(engine::AudioDevice& device, engine::VoiceId voice, double limit) {
        const auto start = std::chrono::steady_clock::now();
        double waited = 0.0;
        while (device.IsPlaying(voice) && waited < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            device.Update(0.01f);
            waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        return waited;
    }
};

TEST_F(AudioDeviceTest, SilentOrMissingDevicesFallBackToTheNullDeviceWithOneInfoLine) {
    for (const AudioDeviceSettings& settings :
         {AudioDeviceSettings{true, ""}, AudioDeviceSettings{false, "no such sound card"}}) {
        SCOPED_TRACE(settings.deviceName);
        LogCapture log;
        auto device = OpenAudioDevice(settings);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->backend(), AudioBackend::Null);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_TRUE(log.Contains("playing silently"));
    }
}

TEST_F(AudioDeviceTest, OpenALPlaysAClipOnceThenStops) {
    auto device = OpenAudioDevice({});
    if (device->backend() != AudioBackend::OpenAL) {
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    const auto voice = device->CreateVoice();
    device->SetClip(voice, audio_test::Tone(0.2f));
    engine::VoiceSettings settings;
    settings.pitch = 2.0f;
    settings.direction = engine::Vector3(1.0f, 0.0f, 0.0f);
    device->Apply(voice, settings);
    device->Play(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    // 0.2 s at pitch 2 lasts 0.1 s; the null output mixes in real time.
    const double waited = WaitUntilStopped(*device, voice, 3.0);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_GE(waited, 0.05);
    EXPECT_FLOAT_EQ(device->PlaybackTime(voice), 0.0f);
    device->DestroyVoice(voice);
}

TEST_F(AudioDeviceTest, OpenALLoopsUntilStoppedAndPausesInPlace) {
    auto device = OpenAudioDevice({});
    if (device->backend() != AudioBackend::OpenAL) {
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    const auto voice = device->CreateVoice();
    device->SetClip(voice, audio_test::Tone(0.05f));
    engine::VoiceSettings settings;
    settings.loop = true;
    device->Apply(voice, settings);
    device->Play(voice);
    EXPECT_GE(WaitUntilStopped(*device, voice, 0.3), 0.3);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Pause(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    const float held = device->PlaybackTime(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FLOAT_EQ(device->PlaybackTime(voice), held);
    device->UnPause(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

// A clip still decoding when it is played starts once its samples are there, and counts as playing (or
// paused) from the moment it was asked; either way it then plays to its end.
TEST_F(AudioDeviceTest, OpenALPlaysAClipStillDecodingOnceItsSamplesAreThere) {
    auto device = OpenAudioDevice({});
    if (device->backend() != AudioBackend::OpenAL) {
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    testing_support::TempDir dir;
    std::vector<std::int16_t> samples(48000 * 2 * 3, 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i * 37) % 20000);
    }
    audio_test::WriteWav(dir.path() / "long.wav", 48000, 2, samples);
    engine::VoiceSettings fast;
    fast.pitch = 8.0f;
    for (bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst ? "paused before its samples came" : "played at once");
        const auto voice = device->CreateVoice();
        device->Apply(voice, fast);
        device->SetClip(voice, engine::AudioClip::LoadInBackground(dir.path() / "long.wav"));
        device->Play(voice);
        EXPECT_TRUE(device->IsPlaying(voice));
        if (pauseFirst) {
            device->Pause(voice);
            EXPECT_FALSE(device->IsPlaying(voice));
            for (int i = 0; i < 20; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                device->Update(0.005f);
            }
            EXPECT_FALSE(device->IsPlaying(voice));
            device->UnPause(voice);
            EXPECT_TRUE(device->IsPlaying(voice));
        }
        // 3 s at pitch 8 lasts 0.375 s.
        const double waited = WaitUntilStopped(*device, voice, 5.0);
        EXPECT_FALSE(device->IsPlaying(voice));
        EXPECT_GE(waited, 0.2);
        device->DestroyVoice(voice);
    }
}

TEST_F(AudioDeviceTest, OpenALSoundsMoreVoicesAtOnceThanTheBusiestSceneHas) {
    auto device = OpenAudioDevice({});
    if (device->backend() != AudioBackend::OpenAL) {
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    // A level holds at most 15 sound sources at once; every one gets an OpenAL source and plays.
    LogCapture log;
    const auto clip = audio_test::Tone(1.0f);
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 32; ++i) {
        voices.push_back(device->CreateVoice());
        device->SetClip(voices.back(), clip);
        device->Play(voices.back());
    }
    EXPECT_FALSE(log.Contains("no more sources"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device->Update(0.05f);
    for (const engine::VoiceId voice : voices) {
        EXPECT_TRUE(device->IsPlaying(voice));
        EXPECT_GT(device->PlaybackTime(voice), 0.0f) << "the mixer moves every voice on";
    }
}

TEST_F(AudioDeviceTest, OpenALDropsBuffersOfClipsNoLongerHeld) {
    auto device = OpenAudioDevice({});
    if (device->backend() != AudioBackend::OpenAL) {
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    const auto voice = device->CreateVoice();
    // Many clips through one voice: each replaced clip's buffer goes, and the voice still plays the last.
    for (int i = 0; i < 200; ++i) {
        device->SetClip(voice, audio_test::Tone(0.5f));
        device->Update(0.0f);
    }
    auto& openal = dynamic_cast<engine::OpenALAudioDevice&>(*device);
    EXPECT_EQ(openal.bufferCount(), 1u);
    device->Play(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->SetClip(voice, nullptr);
    EXPECT_FALSE(device->IsPlaying(voice));
    device->Play(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

// A streamed clip through the real mixer: it plays while its few chunks are refilled, loops past its end,
// pauses where it is and stops at its start; not looping, it ends after its length over the pitch.
TEST_F(AudioDeviceTest, OpenALStreamsALongClipAChunkAtATime) {
    auto device = OpenAudioDevice({});
    if (device->backend() != AudioBackend::OpenAL) {
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    auto& openal = dynamic_cast<engine::OpenALAudioDevice&>(*device);
    testing_support::TempDir dir;
    // 2 s at 8 kHz: at pitch 8 a lap lasts 0.25 s.
    std::vector<std::int16_t> samples(16000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i * 37) % 20000);
    }
    audio_test::WriteWav(dir.path() / "long.wav", 8000, 1, samples);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        const auto voice = device->CreateVoice();
        device->SetClip(voice, engine::AudioClip::OpenStreamed(dir.path() / "long.wav"));
        engine::VoiceSettings settings;
        settings.pitch = 8.0f;
        settings.loop = loop;
        device->Apply(voice, settings);
        device->Play(voice);
        EXPECT_TRUE(device->IsPlaying(voice));
        if (!loop) {
            const double waited = WaitUntilStopped(*device, voice, 5.0);
            EXPECT_FALSE(device->IsPlaying(voice));
            EXPECT_GE(waited, 0.15);
            EXPECT_EQ(openal.queuedChunks(voice), 0u);
            device->DestroyVoice(voice);
            continue;
        }
        // Three laps.
        EXPECT_GE(WaitUntilStopped(*device, voice, 0.75), 0.75);
        EXPECT_TRUE(device->IsPlaying(voice));
        EXPECT_GT(openal.queuedChunks(voice), 0u);
        EXPECT_LE(openal.queuedChunks(voice), engine::AudioStream::kQueuedOnVoice);
        EXPECT_LT(device->PlaybackTime(voice), 2.0f);
        device->Pause(voice);
        EXPECT_FALSE(device->IsPlaying(voice));
        const float held = device->PlaybackTime(voice);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        device->Update(0.05f);
        EXPECT_FLOAT_EQ(device->PlaybackTime(voice), held);
        device->UnPause(voice);
        EXPECT_TRUE(device->IsPlaying(voice));
        device->Stop(voice);
        EXPECT_FALSE(device->IsPlaying(voice));
        EXPECT_FLOAT_EQ(device->PlaybackTime(voice), 0.0f);
        EXPECT_EQ(openal.queuedChunks(voice), 0u);
        device->Play(voice);
        EXPECT_TRUE(device->IsPlaying(voice));
        device->DestroyVoice(voice);
    }
}

/// The left channel of what a loopback device mixes of `clip` from its start, rendered a game frame (1/60 s)
/// at a time with an Update between, as the game runs; empty when OpenAL offers no loopback device.
std::vector<std::int16_t> Mixed(std::shared_ptr<const engine::AudioClip> clip, std::size_t frames) {
    std::string failure;
    auto device = engine::OpenALAudioDevice::OpenLoopback(clip->frequency(), failure);
    if (!device) {
        return {};
    }
    const auto voice = device->CreateVoice();
    device->SetClip(voice, clip);
    // A stream's first chunks are decoded before it plays, as while a scene loads: both start at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine::VoiceSettings settings;
    settings.loop = true;
    device->Apply(voice, settings);
    device->Play(voice);
    const int perFrame = clip->frequency() / 60;
    std::vector<std::int16_t> stereo(static_cast<std::size_t>(perFrame) * 2);
    std::vector<std::int16_t> left;
    while (left.size() < frames) {
        device->Update(1.0f / 60.0f);
        device->Render(stereo.data(), perFrame);
        for (int i = 0; i < perFrame; ++i) {
            left.push_back(stereo[static_cast<std::size_t>(i) * 2]);
        }
        // The decoder has the time a frame would give it.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    left.resize(frames);
    return left;
}

// What a sound card would be sent: the streamed music comes out of the mixer sample for sample as the whole
// decode does, across its loop seam twice.
TEST_F(AudioDeviceTest, OpenALMixesTheStreamedMusicAsItsWholeDecode) {
    const auto file = testing_support::AssetsDir() / "music/level_loop.ogg";
    auto whole = engine::AudioClip::Load(file);
    ASSERT_NE(whole, nullptr);
    const std::size_t frames = whole->samples() * 2 + whole->samples() / 4;
    const std::vector<std::int16_t> fromWhole = Mixed(whole, frames);
    if (fromWhole.empty()) {
        GTEST_SKIP() << "OpenAL offers no loopback device here";
    }
    const std::vector<std::int16_t> streamed = Mixed(engine::AudioClip::OpenStreamed(file), frames);
    ASSERT_EQ(streamed.size(), frames);
    // Not silence: the mix carries the music.
    EXPECT_GT(*std::max_element(fromWhole.begin(), fromWhole.end()), 2000);
    const auto [differs, _] = std::mismatch(streamed.begin(), streamed.end(), fromWhole.begin());
    EXPECT_EQ(differs - streamed.begin(), static_cast<std::ptrdiff_t>(frames))
        << "the mix differs from " << (differs - streamed.begin()) << " of " << frames << " frames on";
}

} // namespace
