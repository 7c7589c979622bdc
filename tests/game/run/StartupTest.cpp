/*
 * Takes the start-up scene, build index 0, from its first frame to the scene that follows it,
 * index 19. The launch count rises on the first frame, the intro plays, and its end swaps the
 * video object for the loading canvas while the next scene loads. The checks share one running
 * clock, so each depends on the time spent before it.
 */
#include "RunWorld.h"
#include "engine/anim/Animator.h"
#include "engine/video/VideoPlayer.h"
#include "game/run/LevelManager.h"
#include "game/run/Load.h"

namespace {

class StartupTest : public RunWorld {};

TEST_F(StartupTest, CountsTheLaunchPlaysTheIntroAndGoesHomeOnceAtItsEnd) {
    LoadScene(0);
    Frames(1);
    EXPECT_EQ(engine->preferences().GetInt("TotalRun", 0), 1);
    game::Load& load = *engine->Find("Start")->GetComponent<game::Load>();
    engine::GameObject& video = *engine->Find("Video");
    ASSERT_TRUE(video.GetComponent<engine::VideoPlayer>()->isPlaying());
    EXPECT_FALSE(load.isVideoEnd);

    // The intro lasts 3.5 s.
    const double end = SecondsUntil([&] { return load.isVideoEnd; }, 6.0);
    EXPECT_NEAR(end, 3.5, 0.1);
    engine::Scene& startup = *engine->scenes().activeScene();
    EXPECT_FALSE(video.activeSelf());
    EXPECT_TRUE(startup.Find("Canvas")->activeSelf());
    EXPECT_TRUE(startup.Find("Canvas/Img")->activeSelf());
    EXPECT_TRUE(startup.Find("Canvas/LoadingBar")->activeSelf());
    EXPECT_TRUE(startup.Find("Canvas")->GetComponent<engine::Animator>()->enabled());
    EXPECT_TRUE(game::LevelManager::Instanse->isLoading());

    // A second end of the video changes nothing.
    startup.Find("Canvas/Img")->SetActive(false);
    // The picture was hidden by hand just above, so an end handler that ran twice would show it
    // again and fail the next check.
    video.GetComponent<engine::VideoPlayer>()->loopPointReached.Invoke();
    EXPECT_FALSE(startup.Find("Canvas/Img")->activeSelf());

    // The splash over the start-up picture goes 2.5 s after it shows.
    engine::GameObject& splash = *startup.Find("Canvas/Splash/Cover");
    Seconds(2.4);
    EXPECT_TRUE(splash.activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(splash.activeSelf());

    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 19; }, 5.0), 0.0);
    LoadScene(0);
    // The count is raised by a frame of the scene, and the preferences carry over, so 1 becomes 2.
    Frames(1);
    EXPECT_EQ(engine->preferences().GetInt("TotalRun", 0), 2);
}

}
