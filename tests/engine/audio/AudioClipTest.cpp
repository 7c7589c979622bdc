/*
 * Loads sound files into clips and checks rate, channels, length and samples, both decoded
 * directly and decoded in the background. The table of generated sounds gives the expected values
 * and also supplies the files for comparing the two ways of loading. Small WAV files written on
 * the spot cover stereo and the mixing down of more channels. Damaged files are made by cutting a
 * real one short; whether a clip comes back or not, a warning with its name must be logged.
 */
#include "engine/audio/AudioClip.h"

#include "TempDir.h"
#include "WavFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;

// One row of the table of expected values. The path is relative to the assets folder and is also
// passed as the clip's name.
struct GeneratedClip {
    const char* path;
    int frequency;
    /// seconds, as the generator cuts it
    float length;
};

// Every sound the tools make, with the rate and length they are made at.
const GeneratedClip kGenerated[] = {
    {"sounds/engine_loop.ogg", 22050, 1.0f},     {"sounds/tyre_ground.ogg", 22050, 0.35f},
    {"sounds/tyre_wood.ogg", 22050, 0.35f},      {"sounds/tyre_metal.ogg", 22050, 0.4f},
    {"sounds/bone_crack.ogg", 44100, 0.45f},     {"sounds/impact.ogg", 22050, 0.55f},
    {"sounds/bike_crash.ogg", 44100, 1.3f},      {"sounds/crowd_groan.ogg", 22050, 2.6f},
    {"sounds/crowd_cheer.ogg", 22050, 3.1f},     {"sounds/checkpoint_chime.ogg", 44100, 1.6f},
    {"sounds/star_tick.ogg", 44100, 0.28f},      {"sounds/ui_click.ogg", 44100, 0.04f},
    {"sounds/win_jingle.ogg", 44100, 1.9f},      {"sounds/fail_sting.ogg", 22050, 2.0f},
    {"sounds/countdown_beep.ogg", 44100, 0.22f}, {"sounds/go_beep.ogg", 44100, 0.65f},
    {"sounds/wheel_tick.ogg", 44100, 0.045f},    {"music/menu_loop.ogg", 22050, 12.0f},
    {"music/level_loop.ogg", 22050, 16.0f},
};

TEST(AudioClipTest, EveryGeneratedSoundDecodesAtItsRateAndLength) {
    for (const GeneratedClip& expected : kGenerated) {
        SCOPED_TRACE(expected.path);
        auto clip = AudioClip::Load(testing_support::AssetsDir() / expected.path, expected.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), expected.path);
        EXPECT_EQ(clip->frequency(), expected.frequency);
        EXPECT_EQ(clip->channels(), 1);
        // Two milliseconds are about 44 samples at 22050 Hz and 88 at 44100 Hz, which leaves room
        // for rounding in the cut.
        EXPECT_NEAR(clip->length(), expected.length, 0.002f);
        // Not silence: the loudest sample is well above the noise floor.
        auto [lo, hi] = std::minmax_element(clip->data().begin(), clip->data().end());
        // Widened to int first, so a lowest sample of -32768 becomes 32768 and std::max gets two
        // values of one type. 8000 is about a quarter of full scale.
        EXPECT_GT(std::max(-int(*lo), int(*hi)), 8000);
    }
}

// A loop's last sample must run on into its first as smoothly as its samples run on elsewhere: the jump
// across the seam is no larger than 99 in 100 of the steps inside the clip.
TEST(AudioClipTest, LoopsHaveNoSeam) {
    for (const char* path : {"sounds/engine_loop.ogg", "music/menu_loop.ogg", "music/level_loop.ogg"}) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(testing_support::AssetsDir() / path);
        ASSERT_NE(clip, nullptr);
        const auto& x = clip->data();
        std::vector<int> steps;
        for (std::size_t i = 1; i < x.size(); ++i) {
            // The samples are promoted to int before the subtraction, so a swing across the whole
            // 16-bit range does not overflow.
            steps.push_back(std::abs(x[i] - x[i - 1]));
        }
        // Puts the 99th percentile in its place without sorting the rest. With 22049 steps the
        // index is 21828, leaving 220 steps at or above it. Only that one position may be read as
        // ranked afterwards.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(x.front() - x.back()), p99);
    }
}

TEST(AudioClipTest, WavKeepsSamplesAndStereo) {
    testing_support::TempDir dir;
    const std::vector<std::int16_t> samples = {100, -100, 200, -200, 300, -300};
    audio_test::WriteWav(dir.path() / "s.wav", 11025, 2, samples);
    auto clip = AudioClip::Load(dir.path() / "s.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    // Six stored values in two channels: samples() counts per channel, while data() holds the
    // values interleaved, left and right in turn.
    EXPECT_EQ(clip->samples(), 3u);
    EXPECT_EQ(clip->data(), samples);
}

TEST(AudioClipTest, MoreThanTwoChannelsAreMixedToOne) {
    testing_support::TempDir dir;
    // Two samples of four channels.
    audio_test::WriteWav(dir.path() / "quad.wav", 8000, 4, {400, 800, 0, -400, 1000, 1000, 1000, 1000});
    auto clip = AudioClip::Load(dir.path() / "quad.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    // Each output sample is the mean of its four channels: (400 + 800 + 0 - 400) / 4 = 200, and
    // four times 1000 stays 1000.
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{200, 1000}));
}

TEST(AudioClipTest, UnreadableFilesGiveNullAndALogLine) {
    testing_support::TempDir dir;
    {
        // Begins with the four letters of an Ogg page but goes on as plain text, so a check of the
        // first bytes alone would let it pass.
        std::ofstream(dir.path() / "noise.ogg", std::ios::binary)
            << "OggS this is not a vorbis stream at all";
        // Opening the stream is enough to create a file of zero bytes.
        std::ofstream(dir.path() / "empty.wav", std::ios::binary);
    }
    // The first part of a real file: headers intact, audio cut off at several places.
    std::string whole;
    {
        std::ifstream in(testing_support::AssetsDir() / "sounds/crowd_cheer.ogg", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // From hardly any data to a file that lacks only its last 10 bytes. The size goes into the
    // name, and the loop further down rebuilds the same names to find the files.
    for (std::size_t bytes : {std::size_t(100), std::size_t(3000), whole.size() / 2, whole.size() - 10}) {
        std::ofstream(dir.path() / ("cut" + std::to_string(bytes) + ".ogg"), std::ios::binary)
            << whole.substr(0, bytes);
    }
    for (const char* name : {"missing.ogg", "noise.ogg", "empty.wav"}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so a warning from an earlier file cannot satisfy the check.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(dir.path() / name, name), nullptr);
        EXPECT_TRUE(log.Contains(std::string("audio clip '") + name + "'", LogLevel::Warning));
    }
    // A cut file is refused or kept in part, and reported either way.
    for (std::size_t bytes : {std::size_t(100), std::size_t(3000), whole.size() / 2, whole.size() - 10}) {
        const std::string name = "cut" + std::to_string(bytes) + ".ogg";
        SCOPED_TRACE(name);
        LogCapture log;
        auto cut = AudioClip::Load(dir.path() / name, name);
        EXPECT_TRUE(log.Contains("audio clip '" + name + "'", LogLevel::Warning));
        // Either outcome is allowed, but a clip that does come back must hold some samples and be
        // shorter than the 3.1 s of the whole sound.
        if (cut) {
            EXPECT_LT(cut->length(), 3.1f);
            EXPECT_GT(cut->samples(), 0u);
        }
    }
}

// The game's own sounds decode on another thread while a scene loads; they come out the same.
TEST(AudioClipTest, ADecodeInTheBackgroundGivesTheSameClip) {
    testing_support::TempDir dir;
    std::vector<std::int16_t> quad;
    for (int i = 0; i < 4000; ++i) {
        // The four channels average to 3 * i / 4, for instance 3 at i = 4, so the mixed result
        // changes along the clip and a shifted sample would show. The largest value, 3 * 3999 =
        // 11997, fits into 16 bits.
        quad.insert(quad.end(), {std::int16_t(i), std::int16_t(-i), std::int16_t(3 * i), std::int16_t(0)});
    }
    audio_test::WriteWav(dir.path() / "quad.wav", 8000, 4, quad);
    std::vector<std::filesystem::path> files = {dir.path() / "quad.wav"};
    for (const GeneratedClip& generated : kGenerated) {
        files.push_back(testing_support::AssetsDir() / generated.path);
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file.generic_string());
        auto whole = AudioClip::Load(file, "a");
        // Nothing in this loop waits for the decoder, so the comparisons below hold only if
        // samples() and data() give finished results when asked.
        auto background = AudioClip::LoadInBackground(file, "a");
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->frequency(), whole->frequency());
        EXPECT_EQ(background->channels(), whole->channels()) << "known before the samples are";
        EXPECT_EQ(background->samples(), whole->samples());
        EXPECT_EQ(background->data(), whole->data());
        // Asked last, after the samples have been read.
        EXPECT_TRUE(background->decoded());
    }
    // Dropped while they decode: each waits for its decoder, nothing is left writing freed samples.
    for (int i = 0; i < 20; ++i) {
        // The returned clip is a temporary and is dropped at the end of the statement. This is the
        // longest sound in the table, 16 s, so its decoder is likely to be still at work.
        AudioClip::LoadInBackground(testing_support::AssetsDir() / "music/level_loop.ogg");
    }
}

TEST(AudioClipTest, ABackgroundDecodeOfABadFileIsReported) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "noise.ogg", std::ios::binary) << "OggS this is not a vorbis stream at all";
    for (const char* name : {"missing.ogg", "noise.ogg"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        // A file that is missing or is no sound at all must be refused by the call itself, not by
        // a clip that fails later.
        EXPECT_EQ(AudioClip::LoadInBackground(dir.path() / name, name), nullptr);
        EXPECT_TRUE(log.Contains(std::string("audio clip '") + name + "'", LogLevel::Warning));
    }
    // Cut after its headers: what could be read plays (none at worst), and the damage is logged.
    std::string whole;
    {
        std::ifstream in(testing_support::AssetsDir() / "sounds/crowd_cheer.ogg", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (std::size_t bytes : {std::size_t(3000), whole.size() / 2}) {
        const std::string name = "cut" + std::to_string(bytes) + ".ogg";
        std::ofstream(dir.path() / name, std::ios::binary) << whole.substr(0, bytes);
        SCOPED_TRACE(name);
        LogCapture log;
        // A background decode can reach the damage after this call has returned, so the log is
        // checked at the end, once the clip has been asked for its length.
        auto cut = AudioClip::LoadInBackground(dir.path() / name, name);
        if (cut) {
            EXPECT_LT(cut->length(), 3.1f);
        }
        EXPECT_TRUE(log.Contains("audio clip '" + name + "'", LogLevel::Warning));
    }
}

TEST(AudioClipTest, EveryClipHasItsOwnId) {
    // Two tones made with the same argument: the id has to tell clips apart by object, not by
    // content.
    auto a = audio_test::Tone(0.1f);
    auto b = audio_test::Tone(0.1f);
    EXPECT_NE(a->id(), b->id());
}

} // namespace
