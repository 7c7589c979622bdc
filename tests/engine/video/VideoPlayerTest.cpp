/*
 * Runs the video player through a headless engine one frame at a time and checks what it shows,
 * when it stops and how often it reports its end. Tests mostly build a player through the fixture,
 * whose listener adds each reported end to `ends`, then advance time with `RunFrames`. Sixty
 * frames make one second, so the expected times and counts follow from the number of frames run.
 * The last test takes the other route: it loads a scene file whose data binds the end to a
 * counting component.
 */
#include "engine/video/VideoPlayer.h"

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::VideoPlayer;

/// Counts the calls a scene binds to it.
class EndCounter : public engine::Component {
public:
    int count = 0;
    static void Describe(engine::TypeBuilder<EndCounter>& type) { type.Method("Count", &EndCounter::Count); }
    void Count() { ++count; }
};

/// A headless engine at 60 frames a second with the video player registered.
class VideoPlayerTest : public ::testing::Test {
protected:
    // Registers both component types by name up front, because the scene-file test refers to them
    // only as the strings "VideoPlayer" and "EndCounter".
    void SetUp() override {
        engine::EngineConfig config;
        config.dataDir = m_dir.path() / "data";
        config.assetsDir = testing_support::AssetsDir();
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        engine::RegisterVideoComponents(engine->registry());
        engine->registry().Register<EndCounter>("EndCounter");
    }

    /// A player on a new object, told what to play; with `playOnAwake` it starts at once.
    VideoPlayer& Player(const std::string& clip, bool playOnAwake = true, bool loop = false) {
        GameObject& object = engine->CreateGameObject("Video");
        // The object is switched off while the component is added and filled in, and switched on
        // last. Activation therefore finds the clip, the flags and the end listener already in
        // place; on an active object the player could wake with its default fields.
        object.SetActive(false);
        auto* player = object.AddComponent<VideoPlayer>();
        player->clip = clip;
        player->playOnAwake = playOnAwake;
        player->isLooping = loop;
        player->loopPointReached.AddListener([this] { ++ends; });
        object.SetActive(true);
        return *player;
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<engine::Engine> engine;
    int ends = 0;
};

TEST_F(VideoPlayerTest, TheIntroPlaysHeadlessToItsEndOnce) {
    VideoPlayer& player = Player("video/intro.mp4");
    EXPECT_TRUE(player.isPlaying());
    engine::ImageRef frame = player.frame();
    EXPECT_EQ(frame->width, 1280);
    EXPECT_EQ(frame->height, 720);
    // The version counts pictures written into the one image, starting at 1 for the first. The 3.5
    // s clip holds 105 frames, so a new picture is due on every second engine frame: 210 / 2 =
    // 105.
    EXPECT_EQ(frame->version, 1u);
    // 3.5 s at 60 frames a second: 210 frames.
    engine->RunFrames(209);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(ends, 0);
    // Every one of the 105 frames was shown, in the same image.
    EXPECT_EQ(frame->version, 105u);
    EXPECT_EQ(player.frame(), frame);
    engine->RunFrames(1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(player.time(), 3.5, 1e-3);
    // A further second of frames shows that a finished player neither reports its end again nor
    // touches the image.
    engine->RunFrames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frame->version, 105u);
}

TEST_F(VideoPlayerTest, LoopingGoesRoundAndReportsEachTime) {
    VideoPlayer& player = Player("video/intro.mp4", true, true);
    // 450 frames: two whole passes of 210 give two ends, and the remaining 30 leave the third pass
    // at 30 / 60 = 0.5 s.
    engine->RunFrames(2 * 210 + 30);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(player.time(), 0.5, 0.02);
}

TEST_F(VideoPlayerTest, PauseHoldsStopRewindsAndPlayStartsAgain) {
    VideoPlayer& player = Player("video/intro.mp4", false);
    EXPECT_FALSE(player.isPlaying());
    // Before the first play `frame()` still returns an image that can be dereferenced, with a
    // width of 0.
    EXPECT_EQ(player.frame()->width, 0);
    player.Play();
    engine->RunFrames(60);
    player.Pause();
    const double held = player.time();
    EXPECT_NEAR(held, 1.0, 1e-3);
    engine->RunFrames(60);
    EXPECT_DOUBLE_EQ(player.time(), held);
    player.Play();
    engine->RunFrames(30);
    EXPECT_NEAR(player.time(), 1.5, 1e-3);
    player.Stop();
    EXPECT_DOUBLE_EQ(player.time(), 0.0);
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    // Stop went back to 0, so the 90 frames played earlier no longer count and the full 210 are
    // needed again: no end after 209, one after the next.
    engine->RunFrames(209);
    EXPECT_EQ(ends, 0);
    engine->RunFrames(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, AClipThatCannotPlayCountsAsEndedOnce) {
    for (const char* clip : {"video/no_such_video.mp4", ""}) {
        SCOPED_TRACE(clip);
        // The listeners of both passes add to the same counter, so it starts from zero for each
        // clip.
        ends = 0;
        LogCapture log;
        VideoPlayer& player = Player(clip);
        EXPECT_FALSE(player.isPlaying());
        EXPECT_TRUE(log.Contains("VideoPlayer on 'Video':", LogLevel::Warning));
        EXPECT_TRUE(log.Contains("it counts as ended", LogLevel::Warning));
        engine->RunFrames(1);
        EXPECT_EQ(ends, 1);
        // Asking again is quiet, and owes one more end.
        log.Clear();
        player.Play();
        engine->RunFrames(3);
        EXPECT_EQ(ends, 2);
        EXPECT_TRUE(log.Lines().empty());
        // Takes this pass's object out before the next pass makes another one called "Video".
        // `player` refers into that object and must not be used from here on.
        engine->Destroy(player.gameObject());
        engine->RunFrames(1);
    }
}

TEST_F(VideoPlayerTest, SceneDataBindsTheEndAndAHandlerMayDeactivateThePlayer) {
    const auto file = m_dir.path() / "startup.json";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the scene loader reads it.
    std::ofstream(file) << R"({"format": 1, "name": "Startup", "objects": [
        {"name": "Counter", "components": [{"type": "EndCounter"}]},
        {"name": "Video", "components": [{"type": "VideoPlayer", "fields": {
            "clip": "video/intro.mp4", "playOnAwake": true, "isLooping": false,
            "loopPointReached": [{"target": "Counter", "component": "EndCounter", "method": "Count"}]}}]}
    ]})";
    engine->scenes().LoadSceneFile(file);
    GameObject* video = engine->Find("Video");
    ASSERT_NE(video, nullptr);
    auto* player = video->GetComponent<VideoPlayer>();
    ASSERT_NE(player, nullptr);
    // As the start-up scene does: at the end, the video's object goes away.
    player->loopPointReached.AddListener([video] { video->SetActive(false); });
    EXPECT_TRUE(player->isPlaying());
    // Five frames past the 210 of the clip. A count of exactly 1 shows that the binding from the
    // scene data ran although another listener switches the player's object off during the same
    // event, and that the end isn't repeated.
    engine->RunFrames(215);
    EXPECT_EQ(engine->Find("Counter")->GetComponent<EndCounter>()->count, 1);
    EXPECT_FALSE(video->activeSelf());
    EXPECT_FALSE(player->isPlaying());
}

} // namespace
