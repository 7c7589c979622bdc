// The level music as the game plays it, headless: streamed from its file in a few chunks at a time, muted
// and silenced as the settings and the ads do, stopped and freed with its scene, and a damaged file costs
// one log line and no more than its sound.

#include "SceneTest.h"
#include "StreamThreads.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/state/PrefKeys.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

constexpr int kLevel1 = 1;
constexpr int kMap = 17;
constexpr int kSandbox = 21;

class MusicSceneTest : public testing_support::SceneTest {
protected:
    void StartLevel1() {
        ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(), kLevel1, 0));
        LoadScene(kLevel1);
        Step(2);
    }
    engine::AudioSystem& audio() { return *engine->GetSubsystem<engine::AudioSystem>(); }
    engine::NullAudioDevice& device() { return dynamic_cast<engine::NullAudioDevice&>(audio().device()); }
    engine::AudioSource& Music() { return ComponentOf<engine::AudioSource>("MUSIC"); }
};

TEST_F(MusicSceneTest, TheLevelMusicStreamsInAFewChunksWhileTheEffectsAreDecodedWhole) {
    StartLevel1();
    engine::AudioSource& music = Music();
    device().RecordFed(music.voice());
    Simulate(20.0);
    ASSERT_NE(music.loadedClip(), nullptr);
    EXPECT_TRUE(music.loadedClip()->streamed());
    EXPECT_TRUE(music.isPlaying()) << "it loops on past the clip's 16 s";
    EXPECT_GT(device().FedSamples(music.voice())->size(), music.loadedClip()->samples())
        << "fed past its end as it loops";
    const std::size_t wholeMusic = music.loadedClip()->samples() * sizeof(std::int16_t);
    EXPECT_GT(device().streamBytes(), 0u);
    EXPECT_LT(device().streamBytes(), 128u * 1024) << "its whole decode is " << wholeMusic << " bytes";
    // Everything the level holds decoded, the effects whole, is less than the music alone was.
    EXPECT_LT(audio().heldSampleBytes(), wholeMusic);
    for (engine::AudioSource* source : engine->FindObjectsOfType<engine::AudioSource>()) {
        if (source != &music && source->loadedClip()) {
            EXPECT_FALSE(source->loadedClip()->streamed()) << source->loadedClip()->name();
        }
    }
}

// Muting (the "Music" setting) and the global volume (an ad) silence the stream without stopping it, as
// they do a whole clip: it goes on being fed and picks up where the time says.
TEST_F(MusicSceneTest, MuteAndTheGlobalVolumeSilenceTheStreamWithoutStoppingIt) {
    prefs().SetInt(game::prefs::kMusic, 0);
    StartLevel1();
    engine::AudioSource& music = Music();
    Step(1);
    EXPECT_TRUE(music.mute);
    device().RecordFed(music.voice());
    Simulate(3.0);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(device().SettingsOf(music.voice())->gain, 0.0f);
    EXPECT_GT(device().FedSamples(music.voice())->size(), 22050u * 2);
    audio().SetVolume(0.0f);
    const float before = music.time();
    Simulate(1.0);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(device().masterGain(), 0.0f);
    EXPECT_NEAR(music.time(), before + 1.0f, 0.05f);
    audio().SetVolume(1.0f);
    music.mute = false;
    Step(1);
    EXPECT_FLOAT_EQ(device().SettingsOf(music.voice())->gain, music.volume);
}

// Leaving a level in the middle of a chunk's decoding stops that stream's thread; the next scene's music has
// its own, and a scene without music has none.
TEST_F(MusicSceneTest, ASceneChangeStopsAndFreesTheStream) {
    for (int round = 0; round < 3; ++round) {
        StartLevel1();
        Step(round * 7);
        EXPECT_EQ(audio_test::StreamThreads(1), 1);
        LoadScene(kMap);
        Step(2);
        EXPECT_TRUE(Music().isPlaying());
        EXPECT_EQ(Music().loadedClip()->name(), "music/menu_loop.ogg");
        EXPECT_EQ(audio_test::StreamThreads(1), 1);
        LoadScene(kSandbox);
        Step(2);
        EXPECT_EQ(engine->Find("MUSIC"), nullptr);
        EXPECT_EQ(audio_test::StreamThreads(0), 0);
        EXPECT_EQ(device().streamBytes(), 0u);
    }
}

/// The game's assets with the level music replaced by `content`.
class DamagedMusicAssets {
public:
    explicit DamagedMusicAssets(const std::string& content) {
        for (const auto& entry : fs::directory_iterator(testing_support::AssetsDir())) {
            if (entry.path().filename() != "music") {
                fs::create_directory_symlink(entry.path(), m_dir.path() / entry.path().filename());
            }
        }
        fs::create_directory(m_dir.path() / "music");
        for (const auto& entry : fs::directory_iterator(testing_support::AssetsDir() / "music")) {
            if (entry.path().filename() != "level_loop.ogg") {
                fs::create_symlink(entry.path(), m_dir.path() / "music" / entry.path().filename());
            }
        }
        std::ofstream(m_dir.path() / "music/level_loop.ogg", std::ios::binary) << content;
    }
    const fs::path& path() const { return m_dir.path(); }

private:
    testing_support::TempDir m_dir;
};

TEST_F(MusicSceneTest, DamagedLevelMusicCostsOneLogLineAndTheLevelPlaysOn) {
    std::string bytes;
    {
        std::ifstream in(testing_support::AssetsDir() / "music/level_loop.ogg", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"not an ogg file", "OggS this is not a vorbis stream at all"},
        {"cut after its headers", bytes.substr(0, 4200)},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamagedMusicAssets damaged(c.content);
        assetsDir = damaged.path();
        RestartGame();
        log.Clear();
        StartLevel1();
        // Three laps of what the cut file holds.
        Simulate(25.0);
        int lines = 0;
        for (const auto& line : log.Lines()) {
            lines += line.text.find("music/level_loop.ogg") != std::string::npos;
        }
        EXPECT_EQ(lines, 1);
        EXPECT_NE(engine->FindWithTag("Player"), nullptr) << "the level plays on";
        engine.reset();
    }
}

} // namespace
