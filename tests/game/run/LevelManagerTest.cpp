/*
 * Follows scene transitions through the loading screen frame by frame and checks when the spinner
 * appears, when the scene changes and when the transition ends. Follow drives one transition and
 * returns its Timeline, which the tests compare with lower bounds and a small slack. Other tests
 * cover a frozen time scale, a second manager, a repeated order and an unknown scene. The manager
 * is reached through its static Instanse, so a scene that holds one must be loaded first.
 */
#include "game/run/LevelManager.h"

#include "RunWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace {

using game::LevelManager;

class LevelManagerTest : public RunWorld {
protected:
    // Times are unscaled seconds since the transition was ordered; a negative value means the
    // event was not seen.
    struct Timeline {
        double switched = -1.0; // the new scene replaced the old one
        double ended = -1.0;    // "FadeOut" and the panel off
        double spinner = -1.0;  // the spinner shown
        float bestProgress = 0.0f;
        float coverAlphaAtSwitch = 0.0f;
    };

    /// Starts a transition to `scene` now and follows it to its end.
    Timeline Follow(int scene) {
        LevelManager& manager = *LevelManager::Instanse;
        const int from = ActiveBuildIndex();
        // Unscaled time keeps running at time scale 0, so the same measurement works for a frozen
        // game.
        const double start = engine->time().unscaledTime();
        manager.LoadScreen(scene);
        EXPECT_TRUE(manager.LoaderCavvas->activeSelf());
        Timeline t;
        // The 20 second limit keeps a transition that hangs from blocking the run; it then shows
        // up as a late end.
        while (manager.isLoading() && engine->time().unscaledTime() - start < 20.0) {
            Frames(1);
            const double now = engine->time().unscaledTime() - start;
            t.bestProgress = std::max(t.bestProgress, manager.progressBar->value());
            if (t.spinner < 0.0 && manager.CircleLoading->activeSelf()) {
                t.spinner = now;
            }
            // The switch is recognised by a changed build index, so `switched` stays at -1 when
            // the target is the current scene or fails to load.
            if (t.switched < 0.0 && ActiveBuildIndex() != from) {
                t.switched = now;
                // Read in the frame of the switch, since the cover fades out again later.
                t.coverAlphaAtSwitch = Cover().alpha;
            }
        }
        t.ended = engine->time().unscaledTime() - start;
        EXPECT_FALSE(manager.Loader->activeSelf());
        return t;
    }
    /// The cover's fade: its group's alpha, which its backdrop, title and spinner share.
    engine::ui::CanvasGroup& Cover() {
        return *LevelManager::Instanse->LoaderCavvas->FindChild("Cover")->GetComponent<engine::ui::CanvasGroup>();
    }
};

constexpr double kFrame = 1.0 / 60.0;
// The background load takes three frames to report 0.9, and each stage of the routine starts at a frame.
constexpr double kSlack = 6 * kFrame;

TEST_F(LevelManagerTest, WithThePanelUpATransitionTakesAtLeastThreePointThreeSecondsElseOnePointThree) {
    StartGame();
    LoadScene(19);
    ASSERT_NE(LevelManager::Instanse, nullptr);
    ASSERT_TRUE(LevelManager::Instanse->Loader->activeSelf());

    const Timeline panel = Follow(17);
    EXPECT_EQ(ActiveBuildIndex(), 17);
    EXPECT_GE(panel.switched, 3.0);
    EXPECT_LT(panel.switched, 3.0 + kSlack);
    EXPECT_GE(panel.ended, 3.3);
    EXPECT_LT(panel.ended, 3.3 + kSlack);
    EXPECT_GE(panel.spinner, 2.0);
    EXPECT_LT(panel.spinner, 2.0 + kSlack);
    // The bar peaks at the 0.9 that the background load reports and is never seen at 1.
    EXPECT_FLOAT_EQ(panel.bestProgress, 0.9f);
    EXPECT_GT(panel.coverAlphaAtSwitch, 0.95f) << "the switch happens under the faded-in cover";

    // The panel stays off from then on (no component shows it again): the short transition.
    const Timeline quick = Follow(19);
    EXPECT_EQ(ActiveBuildIndex(), 19);
    EXPECT_GE(quick.switched, 1.0);
    EXPECT_LT(quick.switched, 1.0 + kSlack);
    EXPECT_GE(quick.ended, 1.3);
    EXPECT_LT(quick.ended, 1.3 + kSlack);
    // The cover is still fading when the routine ends, so its canvas is checked a second later.
    Seconds(1.0);
    EXPECT_FALSE(LevelManager::Instanse->LoaderCavvas->activeSelf()) << "the faded-out canvas goes away";
    EXPECT_LT(Cover().alpha, 0.01f);
}

TEST_F(LevelManagerTest, TransitionStartedWhileTheGameIsFrozenStillCompletes) {
    StartGame();
    LoadScene(19);
    for (bool panel : {true, false}) {
        SCOPED_TRACE(panel);
        LevelManager::Instanse->Loader->SetActive(panel);
        // Set again on each pass, before the order is given, so that the whole transition runs at
        // time scale 0.
        engine->time().SetTimeScale(0.0f);
        const Timeline t = Follow(panel ? 17 : 19);
        EXPECT_EQ(ActiveBuildIndex(), panel ? 17 : 19);
        EXPECT_GE(t.ended, panel ? 3.3 : 1.3);
        EXPECT_LT(t.ended, (panel ? 3.3 : 1.3) + kSlack);
        EXPECT_EQ(engine->time().timeScale(), 0.0f) << "the time scale is the scenes' business";
    }
}

TEST_F(LevelManagerTest, SecondManagerOfASceneLoadedAgainRemovesItself) {
    StartGame();
    LoadScene(19);
    LevelManager* first = LevelManager::Instanse;
    // The weak pointer shows whether the first manager itself survived; comparing the static
    // pointer alone could not tell a live object from a dead one.
    const std::weak_ptr<void> alive = first->lifetime();
    LoadScene(17);
    LoadScene(19);
    Frames(2);
    EXPECT_FALSE(alive.expired());
    EXPECT_EQ(LevelManager::Instanse, first);
    // Inactive objects are counted too, so a duplicate that was only switched off would fail here.
    EXPECT_EQ(engine->FindObjectsOfType<LevelManager>(true).size(), 1u);
}

TEST_F(LevelManagerTest, DoubleTapLoadsOnceAndAnUnknownSceneStillEndsTheTransition) {
    StartGame();
    LoadScene(19);
    LevelManager& manager = *LevelManager::Instanse;
    // With the panel off the transition takes the short form, about 1.3 s, well inside the 5 s
    // limit below.
    manager.Loader->SetActive(false);
    manager.LoadScreen(17);
    log.Clear();
    // The second order arrives while the first is running; it must be dropped with a warning, not
    // queued.
    manager.LoadScreen(16);
    EXPECT_TRUE(log.Contains("ignored", engine::LogLevel::Warning));
    ASSERT_GE(SecondsUntil([&] { return !manager.isLoading(); }, 5.0), 0.0);
    EXPECT_EQ(ActiveBuildIndex(), 17);
    // A second load of scene 17 would leave the build index unchanged, so the lifetime of the
    // current canvas is watched instead.
    const std::weak_ptr<void> scene = engine->FindWithTag("Canvas")->lifetime();
    Seconds(3.0);
    EXPECT_FALSE(scene.expired()) << "no second load";

    log.Clear();
    // Scene 42 is not in the build list: the load fails with an error, scene 17 stays, and the
    // loading screen must still finish.
    const Timeline t = Follow(42);
    EXPECT_TRUE(log.Contains("scene 42", engine::LogLevel::Error));
    EXPECT_EQ(ActiveBuildIndex(), 17);
    EXPECT_LT(t.ended, 2.0);
}

}
