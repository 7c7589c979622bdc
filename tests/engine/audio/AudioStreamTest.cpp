// Long clips stream: decoded a few chunks ahead while they play. These run the null device, which feeds its
// voices through the same streams as the OpenAL one and keeps what it was fed.

#include "engine/audio/AudioStream.h"

#include "StreamThreads.h"
#include "TempDir.h"
#include "WavFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using engine::AudioClip;
using engine::AudioStream;
using engine::LogCapture;
using engine::LogLevel;
using engine::NullAudioDevice;
using engine::VoiceId;
using engine::VoiceSettings;

/// Runs the device in steps of `step` seconds (at the voice's pitch) until the voice has been fed `samples`
/// samples, it stops, or 30 s of wall time pass. The decoding thread runs beside it, as in a game.
const std::vector<std::int16_t>& FeedUntil(NullAudioDevice& device, VoiceId voice, std::size_t samples,
                                           float step = 0.05f) {
    const auto start = std::chrono::steady_clock::now();
    while (device.FedSamples(voice)->size() < samples && device.IsPlaying(voice) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        device.Update(step);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return *device.FedSamples(voice);
}

/// `clip` played on a fresh voice, fed samples recorded.
VoiceId PlayStreamed(NullAudioDevice& device, std::shared_ptr<const AudioClip> clip, bool loop,
                     float pitch = 8.0f) {
    const VoiceId voice = device.CreateVoice();
    device.RecordFed(voice);
    device.SetClip(voice, std::move(clip));
    VoiceSettings settings;
    settings.loop = loop;
    settings.pitch = pitch;
    device.Apply(voice, settings);
    device.Play(voice);
    return voice;
}

/// `times` copies of `samples` one after the other, then the first `extra` of them.
std::vector<std::int16_t> Repeated(const std::vector<std::int16_t>& samples, int times, std::size_t extra = 0) {
    std::vector<std::int16_t> out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), samples.begin(), samples.end());
    }
    out.insert(out.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(extra));
    return out;
}

/// Samples that never repeat within a clip, so a dropped, doubled or shifted chunk shows.
std::vector<std::int16_t> Ramp(std::size_t count, int channels = 1) {
    std::vector<std::int16_t> samples(count * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i * 7919) % 60000 - 30000);
    }
    return samples;
}

std::vector<std::filesystem::path> MusicFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::AssetsDir() / "music")) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(AudioStreamTest, TheGameChoosesStreamingForTheMusicAndWholeDecodesForTheEffects) {
    for (const auto& file : MusicFiles()) {
        SCOPED_TRACE(file.generic_string());
        auto clip = AudioClip::LoadOrStream(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->streamed());
        EXPECT_TRUE(clip->data().empty()) << "a streamed clip holds no samples";
        EXPECT_EQ(clip->samples(), AudioClip::Load(file)->samples()) << "its length is the header's";
    }
    for (const char* effect : {"sounds/crowd_cheer.ogg", "sounds/engine_loop.ogg", "sounds/bike_crash.ogg"}) {
        SCOPED_TRACE(effect);
        auto clip = AudioClip::LoadOrStream(testing_support::AssetsDir() / effect);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->streamed());
        EXPECT_FALSE(clip->data().empty());
    }
}

// From its first sample on, a looping stream feeds the whole decode, lap after lap: no gap, no chunk twice.
TEST(AudioStreamTest, MusicIsFedSampleForSampleAsItsWholeDecodeLapAfterLap) {
    testing_support::TempDir dir;
    audio_test::WriteWav(dir.path() / "stereo.wav", 44100, 2, Ramp(30000, 2));
    audio_test::WriteWav(dir.path() / "quad.wav", 8000, 4, Ramp(9000, 4));
    std::vector<std::filesystem::path> files = MusicFiles();
    files.push_back(dir.path() / "stereo.wav");
    files.push_back(dir.path() / "quad.wav");
    for (const auto& file : files) {
        SCOPED_TRACE(file.generic_string());
        auto whole = AudioClip::Load(file);
        auto streamed = AudioClip::OpenStreamed(file);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(streamed, nullptr);
        EXPECT_EQ(streamed->channels(), whole->channels());
        EXPECT_EQ(streamed->frequency(), whole->frequency());
        NullAudioDevice device;
        const VoiceId voice = PlayStreamed(device, streamed, true);
        const std::vector<std::int16_t> expected = Repeated(whole->data(), 2, 1000);
        std::vector<std::int16_t> fed = FeedUntil(device, voice, expected.size());
        ASSERT_GE(fed.size(), expected.size());
        fed.resize(expected.size());
        EXPECT_TRUE(fed == expected) << "the fed samples differ from the whole decode";
    }
}

TEST(AudioStreamTest, ClipsOfAnyLengthAgainstAChunkLoopOrEndExactly) {
    constexpr int kRate = 8000;
    const std::size_t chunk = static_cast<std::size_t>(kRate * AudioStream::kChunkSeconds);
    testing_support::TempDir dir;
    for (const std::size_t frames : {std::size_t(1), std::size_t(100), chunk - 1, chunk, chunk + 1, 3 * chunk + 7}) {
        const auto file = dir.path() / ("c" + std::to_string(frames) + ".wav");
        const std::vector<std::int16_t> samples = Ramp(frames);
        audio_test::WriteWav(file, kRate, 1, samples);
        for (bool loop : {true, false}) {
            SCOPED_TRACE(testing::Message() << frames << " frames, " << (loop ? "looping" : "once"));
            NullAudioDevice device;
            const VoiceId voice = PlayStreamed(device, AudioClip::OpenStreamed(file), loop, 1.0f);
            if (loop) {
                // More laps than a voice queues chunks, for the shortest clips too.
                const int laps = static_cast<int>(std::max<std::size_t>(3, 2 * AudioStream::kQueuedOnVoice * chunk / frames));
                const std::vector<std::int16_t> expected = Repeated(samples, laps);
                std::vector<std::int16_t> fed = FeedUntil(device, voice, expected.size());
                EXPECT_TRUE(device.IsPlaying(voice));
                ASSERT_GE(fed.size(), expected.size());
                fed.resize(expected.size());
                EXPECT_TRUE(fed == expected);
            } else {
                const std::vector<std::int16_t>& fed = FeedUntil(device, voice, samples.size() + 1);
                EXPECT_FALSE(device.IsPlaying(voice)) << "it ends";
                EXPECT_TRUE(fed == samples) << fed.size() << " samples fed";
                EXPECT_FLOAT_EQ(device.PlaybackTime(voice), 0.0f);
            }
        }
    }
}

// The player hears the same timing from the music whether it is streamed or decoded whole: the same script
// of plays, pauses, stops, pitch and loop changes on two voices gives the same state after every step.
TEST(AudioStreamTest, AStreamedVoiceKeepsTimeLikeAWholeOne) {
    const auto file = testing_support::AssetsDir() / "music/menu_loop.ogg";
    auto whole = AudioClip::Load(file);
    NullAudioDevice device;
    const VoiceId a = device.CreateVoice();
    const VoiceId b = device.CreateVoice();
    device.SetClip(a, whole);
    device.SetClip(b, AudioClip::OpenStreamed(file));
    device.RecordFed(b);
    VoiceSettings settings;
    settings.loop = true;
    settings.gain = 0.45f;
    std::size_t restartedAt = 0;
    struct Step {
        const char* what;
        std::function<void(VoiceId)> act;
        float seconds;
    };
    const std::vector<Step> script = {
        {"play", [&](VoiceId v) { device.Apply(v, settings); device.Play(v); }, 1.0f},
        {"pause", [&](VoiceId v) { device.Pause(v); }, 2.0f},
        {"unpause", [&](VoiceId v) { device.UnPause(v); }, 0.5f},
        {"muted", [&](VoiceId v) { VoiceSettings s = settings; s.gain = 0.0f; device.Apply(v, s); }, 0.5f},
        {"stop", [&](VoiceId v) { device.Stop(v); }, 1.0f},
        {"play again", [&](VoiceId v) { if (v == b) { restartedAt = device.FedSamples(b)->size(); } device.Play(v); }, 13.0f},
        {"pitch 2", [&](VoiceId v) { VoiceSettings s = settings; s.pitch = 2.0f; device.Apply(v, s); }, 4.0f},
        {"loop off", [&](VoiceId v) { VoiceSettings s = settings; s.pitch = 2.0f; s.loop = false; device.Apply(v, s); }, 8.0f},
    };
    for (const Step& step : script) {
        SCOPED_TRACE(step.what);
        step.act(a);
        step.act(b);
        for (float t = 0.0f; t < step.seconds - 1e-4f; t += 0.05f) {
            device.Update(0.05f);
            // The decoder runs beside the game; a frame gives it time as a real one would.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            ASSERT_EQ(device.IsPlaying(a), device.IsPlaying(b)) << "at " << t << " s";
            ASSERT_NEAR(device.PlaybackTime(a), device.PlaybackTime(b), 1e-3f) << "at " << t << " s";
        }
    }
    EXPECT_FALSE(device.IsPlaying(b));
    // After the stop it was fed from the clip's first sample again.
    const std::vector<std::int16_t>& fed = *device.FedSamples(b);
    ASSERT_GE(fed.size(), restartedAt + 22050);
    EXPECT_TRUE(std::equal(whole->data().begin(), whole->data().begin() + 22050, fed.begin() + static_cast<std::ptrdiff_t>(restartedAt)));
}

// A scene change drops its voices while their decoders work; each thread stops and none is left.
TEST(AudioStreamTest, DroppingStreamsWhileTheyDecodeLeavesNoThread) {
    auto clip = AudioClip::OpenStreamed(testing_support::AssetsDir() / "music/level_loop.ogg");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(audio_test::StreamThreads(), 0);
    for (int round = 0; round < 20; ++round) {
        // Dropped at once, while opening the file, and after a few frames, mid-chunk.
        { AudioStream stream(clip, true); }
        {
            NullAudioDevice device;
            std::vector<VoiceId> voices;
            for (int i = 0; i < 4; ++i) {
                voices.push_back(PlayStreamed(device, clip, true));
            }
            EXPECT_EQ(audio_test::StreamThreads(4), 4);
            for (int frame = 0; frame < round % 5; ++frame) {
                device.Update(0.1f);
            }
            device.DestroyVoice(voices[0]);
            device.SetClip(voices[1], nullptr);
            EXPECT_EQ(audio_test::StreamThreads(2), 2);
        }
        EXPECT_EQ(audio_test::StreamThreads(), 0);
    }
    // What a stream holds while it plays: a few chunks, not the clip.
    NullAudioDevice device;
    const VoiceId voice = PlayStreamed(device, clip, true);
    FeedUntil(device, voice, 200000);
    const std::size_t wholeBytes = clip->samples() * sizeof(std::int16_t);
    EXPECT_GT(device.streamBytes(), 0u);
    EXPECT_LT(device.streamBytes(), 128u * 1024) << "the whole decode is " << wholeBytes << " bytes";
}

// A music file damaged after its header: one log line for the clip however often it plays, what could be
// read plays (on and on when it loops), and a file with nothing readable is silent.
TEST(AudioStreamTest, DamagedMusicIsReportedOnceAndPlaysWhatCouldBeRead) {
    const auto original = testing_support::AssetsDir() / "music/level_loop.ogg";
    std::string bytes;
    {
        std::ifstream in(original, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto whole = AudioClip::Load(original);
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        std::string content;
    };
    std::string garbled = bytes;
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 4000; ++i) {
        garbled[i] = static_cast<char>(i * 31);
    }
    const Case cases[] = {
        {"headers_only.ogg", bytes.substr(0, 4200)},
        {"half.ogg", bytes.substr(0, bytes.size() / 2)},
        {"all_but_the_end.ogg", bytes.substr(0, bytes.size() - 10)},
        {"garbled.ogg", garbled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.path() / c.name, std::ios::binary) << c.content;
        LogCapture log;
        auto clip = AudioClip::OpenStreamed(dir.path() / c.name, c.name);
        if (!clip) {
            EXPECT_EQ(log.Lines().size(), 1u);
            continue;
        }
        // What a whole decode of the same file reads, lap after lap.
        const auto readable = AudioClip::Load(dir.path() / c.name, c.name);
        const std::vector<std::int16_t> expected =
            readable ? Repeated(readable->data(), 2) : std::vector<std::int16_t>{};
        log.Clear();
        NullAudioDevice device;
        for (int play = 0; play < 3; ++play) {
            const VoiceId voice = PlayStreamed(device, clip, true);
            std::vector<std::int16_t> fed = FeedUntil(device, voice, expected.size());
            ASSERT_GE(fed.size(), expected.size());
            fed.resize(expected.size());
            EXPECT_TRUE(fed == expected);
            if (expected.empty()) {
                device.Update(0.05f);
                EXPECT_FALSE(device.IsPlaying(voice)) << "nothing to play: silent";
            }
            device.DestroyVoice(voice);
        }
        std::size_t warnings = 0;
        for (const auto& line : log.Lines()) {
            warnings += line.level == LogLevel::Warning;
        }
        EXPECT_EQ(warnings, readable && readable->samples() == whole->samples() ? 0u : 1u)
            << "one line however often it plays";
    }
}

} // namespace
