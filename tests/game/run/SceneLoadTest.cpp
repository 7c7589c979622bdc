/*
 * Checks the scene-flow handler on the canvas: which scene each operation leads to and what it
 * does to the run's stars, flips, checkpoint, quick map and time scale. InRun first puts
 * recognisable values into that state, an operation is called directly or by tapping its button,
 * and the test reads the state at once and the scene after the transition. Fakes replace the
 * rider's body trigger and the game service, so calls to them can be counted. Because the loading
 * screen drops orders given during a transition, tests wait with UntilTransitionsEnd before giving
 * the next one.
 */
#include "game/run/SceneLoad.h"

#include "RunWorld.h"
#include "engine/audio/AudioSource.h"
#include "game/run/GameManage.h"
#include "game/run/GameServiceScreens.h"
#include "game/run/LevelManager.h"
#include "game/state/DataStore.h"

#include <set>

namespace {

using game::GameManage;
using game::SceneLoad;

// Stands in for the rider body's BodyTrigger: the scene-flow handler reaches its quick crash by name.
class FakeBodyTrigger : public engine::Component {
public:
    int fastGameOvers = 0;
    void GameOverFast() { ++fastGameOvers; }
    // Publishes the method under its name, which is how the handler finds it without knowing this
    // class.
    static void Describe(engine::TypeBuilder<FakeBodyTrigger>& type) {
        type.Method("GameOverFast", &FakeBodyTrigger::GameOverFast);
    }
};

class FakeGameService : public engine::Component, public game::GameServiceScreens {
public:
    int leaderboards = 0;
    int achievements = 0;
    void ShowLeaderBoard() override { ++leaderboards; }
    void ShowAcchivements() override { ++achievements; }
};

class SceneLoadTest : public RunWorld {
protected:
    // Registers the fake under the name "BodyTrigger", so that a lookup by that name finds it.
    SceneLoadTest() { engine->registry().Register<FakeBodyTrigger>("BodyTrigger"); }

    // A missing loading screen counts as finished. ASSERT leaves only this helper, so a timeout
    // marks the test failed but the caller continues.
    void UntilTransitionsEnd() {
        ASSERT_GE(
            SecondsUntil(
                [] { return !game::LevelManager::Instanse || !game::LevelManager::Instanse->isLoading(); },
                10.0),
            0.0);
    }
    /// A level scene with a run in progress: stars, flips, a checkpoint and the quick map set.
    void InRun(int level) {
        LoadLevel(level);
        // The values below are set only once no transition is running, so the operation under test
        // is not dropped.
        UntilTransitionsEnd();
        GameManage::Stars = 120;
        GameManage::Flips = 2;
        SceneLoad::quickMap = true;
        engine->preferences().SetInt("Checkpoint", 2);
        // Half speed differs from both the frozen 0 and the normal 1, so a reset and an untouched
        // scale can be told apart.
        engine->time().SetTimeScale(0.5f);
    }
    // The default of -1 separates a missing key from a checkpoint stored as 0.
    int Checkpoint() { return engine->preferences().GetInt("Checkpoint", -1); }
};

TEST_F(SceneLoadTest, EachTransitionGoesToItsSceneAndResetsWhatItShould) {
    struct Case {
        const char* name;
        void (SceneLoad::*operation)();
        int scene;
        bool clearsRun;
        int quickMap; // -1 unchanged (true), 0 cleared, 1 set
        bool timeScaleToOne;
        bool clearsCheckpoint;
    };
    const Case cases[] = {
        {"MainLoading", &SceneLoad::MainLoading, 0, false, -1, true, true},
        {"HomeLoad", &SceneLoad::HomeLoad, 19, true, 0, true, true},
        {"MapLoad", &SceneLoad::MapLoad, 17, true, 0, true, true},
        {"PlayerLoad", &SceneLoad::PlayerLoad, 16, false, -1, true, true},
        {"Loading", &SceneLoad::Loading, 16, false, 0, true, true},
        {"TutorialComplete", &SceneLoad::TutorialComplete, 16, false, 0, false, false},
        {"Spin", &SceneLoad::Spin, 17, false, -1, false, false},
        {"NextLevel", &SceneLoad::NextLevel, 18, true, 1, false, false},
    };
    StartGame();
    // Each case starts from the same run in level 7, so nothing left by the previous operation
    // counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InRun(7);
        (Flow().*c.operation)();
        EXPECT_EQ(GameManage::Stars, c.clearsRun ? 0 : 120);
        EXPECT_EQ(GameManage::Flips, c.clearsRun ? 0 : 2);
        // InRun left the flag true, so both -1 and 1 expect true and only 0 expects false.
        EXPECT_EQ(SceneLoad::quickMap, c.quickMap != 0);
        EXPECT_EQ(engine->time().timeScale(), c.timeScaleToOne ? 1.0f : 0.5f);
        EXPECT_EQ(Checkpoint(), c.clearsCheckpoint ? 0 : 2);
        EXPECT_EQ(ActiveBuildIndex(), 7) << "the current scene stays while the next one loads";
        EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == c.scene; }, 10.0), 0.0);
        // Undoes the half speed that some operations leave in place before the next case loads its
        // level.
        engine->time().SetTimeScale(1.0f);
    }
}

TEST_F(SceneLoadTest, NextLevelAfterFourteenIsFifteenAndAfterFifteenAnyLevel) {
    StartGame();
    InRun(14);
    Flow().NextLevel();
    EXPECT_EQ(engine->preferences().GetInt("CurrentLevel", 0), 15);
    UntilTransitionsEnd();
    // The level number is only stored; the transition itself leads to scene 18.
    EXPECT_EQ(ActiveBuildIndex(), 18);

    LoadLevel(15);
    // The draw is read without the loading screen, which drops every order given during its transition.
    engine->Destroy(game::LevelManager::Instanse->gameObject());
    Frames(1);
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
        // Stored again before each draw, since NextLevel overwrites it and a lower level would
        // simply count up by one.
        engine->preferences().SetInt("CurrentLevel", 15);
        Flow().NextLevel();
        drawn.insert(engine->preferences().GetInt("CurrentLevel", 0));
    }
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 15) << "the random level may be 15 again";
    // With even draws, 300 tries miss a given level with a chance of about one in a billion, so
    // all 15 are expected.
    EXPECT_EQ(drawn.size(), 15u);

    // A stored level outside 1-15 is clamped first (logged), never stored as is.
    log.Clear();
    engine->preferences().SetInt("CurrentLevel", -4);
    Flow().NextLevel();
    // -4 is clamped to 1, and the level after 1 is 2.
    EXPECT_EQ(engine->preferences().GetInt("CurrentLevel", 0), 2);
    EXPECT_TRUE(log.Contains("\"CurrentLevel\" -4", engine::LogLevel::Warning));
}

TEST_F(SceneLoadTest, RetryFromCheckpointKeepsTheRunAndReloadStartsItOver) {
    StartGame();
    InRun(2);
    // The stored time of 9.5 s must reappear on the clock as 00:09.50 after the reload.
    engine->preferences().SetString("CheckpointTime", "00:00:09.5000000");
    engine->preferences().SetInt("Flips", 2);
    Flow().RetryGame();
    // Reloading level 2 leaves the build index at 2, so the expiry of the old GameManage is what
    // proves the scene was replaced.
    std::weak_ptr<void> level = Manage().lifetime();
    Tap("Retry/Card/RetryBt");
    EXPECT_TRUE(level.expired());
    EXPECT_EQ(ActiveBuildIndex(), 2);
    EXPECT_EQ(Checkpoint(), 2);
    EXPECT_EQ(GameManage::Stars, 120);
    EXPECT_EQ(GameManage::Flips, 2);
    // InRun's half speed is still in force: retrying from a checkpoint leaves the time scale
    // alone, while the restart below sets it to 1.
    EXPECT_EQ(engine->time().timeScale(), 0.5f);
    EXPECT_EQ(Manage().CountdownTime, 0) << "the run resumes at the checkpoint";
    EXPECT_EQ(LabelOf("HUD/ClockBox/Clock"), "00:09.50");
    EXPECT_FALSE(Ui("Retry").activeSelf());

    Flow().RetryGame();
    level = Manage().lifetime();
    Tap("Retry/Card/RestartBt");
    EXPECT_TRUE(level.expired());
    EXPECT_EQ(ActiveBuildIndex(), 2);
    EXPECT_EQ(Checkpoint(), 0);
    EXPECT_EQ(GameManage::Stars, 0);
    EXPECT_EQ(GameManage::Flips, 0);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(Manage().CountdownTime, 3) << "the level starts over from its start";
}

TEST_F(SceneLoadTest, LoadingGoesToTheTutorialUntilItIsCompleteEvenAfterLevelsWerePlayed) {
    for (bool tutorialComplete : {false, true}) {
        SCOPED_TRACE(tutorialComplete);
        StartGame(tutorialComplete);
        // A completed first level and an unlocked second one must not be taken as proof that the
        // tutorial is done.
        game::DataStore::saveData.levels[0].completed = true;
        game::DataStore::saveData.levels[1].unlocked = true;
        LoadScene(19);
        UntilTransitionsEnd();
        Flow().Loading();
        // Scene 20 is expected while the tutorial is open, and scene 16 once it is complete.
        EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == (tutorialComplete ? 16 : 20); }, 10.0),
                  0.0);
        UntilTransitionsEnd();
    }
}

TEST_F(SceneLoadTest, PausePressedTwiceRunsAgain) {
    StartGame();
    LoadScene(19);
    SceneLoad& flow = Flow();
    flow.Pause();
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(flow.isPause);
    flow.Pause();
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(flow.isPause);
}

TEST_F(SceneLoadTest, CrashAndFinishPanels) {
    StartGame();
    InRun(4);
    Flow().RetryGame();
    EXPECT_TRUE(Ui("Retry").activeSelf());
    // RetryGame only shows its panel and keeps the run, unlike GameOver below, which clears it.
    EXPECT_EQ(Checkpoint(), 2);
    EXPECT_EQ(GameManage::Stars, 120);

    Flow().GameOver();
    EXPECT_TRUE(Ui("Over").activeSelf());
    EXPECT_EQ(Checkpoint(), 0);
    EXPECT_EQ(GameManage::Stars, 0);
    EXPECT_EQ(GameManage::Flips, 0);
    EXPECT_FALSE(SceneLoad::quickMap);

    // GameOver has just cleared the checkpoint, so a new value is needed to show that WinGame
    // clears it as well.
    engine->preferences().SetInt("Checkpoint", 3);
    Flow().WinGame();
    EXPECT_TRUE(Ui("Win").activeSelf());
    EXPECT_EQ(Checkpoint(), 0);
}

TEST_F(SceneLoadTest, DieStartsTheRiderBodysQuickCrashWhenThereIsOne) {
    StartGame();
    LoadLevel(1);
    // Freezing first makes the return to 1 visible; Die must restore it even when no body is
    // present.
    engine->time().SetTimeScale(0.0f);
    Flow().Die();
    EXPECT_EQ(engine->time().timeScale(), 1.0f);

    engine::GameObject& body = engine->CreateGameObject("Body");
    body.SetTag("MainBody");
    // Created through the registry by name, as a component from scene data would be; the cast
    // holds because the fixture registered FakeBodyTrigger under that name.
    auto* trigger = static_cast<FakeBodyTrigger*>(
        body.AttachComponent(engine->registry().Create(*engine->registry().Find("BodyTrigger"))));
    engine->time().SetTimeScale(0.0f);
    Flow().Die();
    EXPECT_EQ(trigger->fastGameOvers, 1);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(SceneLoadTest, LeaderboardAndAchievementsOpenOnlyWithAGameService) {
    StartGame();
    LoadScene(19);
    // Without a service these calls must do nothing. The counts of 1 and 2 at the end also show
    // that they were not kept and delivered later.
    Flow().OpenLeaderBoard();
    Flow().OpenAcchivements();
    engine::GameObject& services = engine->CreateGameObject("GameService");
    services.SetTag("GameService");
    auto* service = services.AddComponent<FakeGameService>();
    Flow().OpenLeaderBoard();
    Flow().OpenAcchivements();
    Flow().OpenAcchivements();
    EXPECT_EQ(service->leaderboards, 1);
    EXPECT_EQ(service->achievements, 2);
}

TEST_F(SceneLoadTest, MusicCheckMutesMusicAndSoundsByTheirSwitchesOnly) {
    struct Case {
        int music, sound; // -1: never written
        bool musicMuted, soundMuted;
    };
    StartGame();
    // A switch that was never written, or holds 1, leaves the sound on; any other stored number
    // here mutes it, so 2 and 7 act like 0.
    for (const Case c : {Case{-1, -1, false, false}, Case{0, 1, true, false}, Case{1, 0, false, true},
                         Case{2, 7, true, true}, Case{1, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.sound);
        // Preferences outlive the level load, so the keys are removed to make the -1 case a real
        // absence.
        engine->preferences().DeleteKey("Music");
        engine->preferences().DeleteKey("Sound");
        if (c.music >= 0) {
            engine->preferences().SetInt("Music", c.music);
        }
        if (c.sound >= 0) {
            engine->preferences().SetInt("Sound", c.sound);
        }
        LoadLevel(1);
        Frames(1); // SceneLoad starts: the check runs
        auto crowd = engine->Find("Crowd")->GetComponents<engine::AudioSource>();
        EXPECT_EQ(engine->Find("MUSIC")->GetComponent<engine::AudioSource>()->mute, c.musicMuted);
        EXPECT_EQ(crowd[0]->mute, c.soundMuted);
        EXPECT_FALSE(crowd[1]->mute) << "only the first source of an object is set";

        // An inactive object keeps its state; it is set at the next check once active.
        engine::GameObject& horn = *engine->scenes().activeScene()->Find("Horn");
        EXPECT_FALSE(horn.GetComponent<engine::AudioSource>()->mute);
        horn.SetActive(true);
        // Muting the second source by hand shows that the check leaves it alone in this direction
        // too, rather than unmuting it.
        crowd[1]->mute = true;
        Flow().MusicCheck();
        EXPECT_EQ(horn.GetComponent<engine::AudioSource>()->mute, c.soundMuted);
        EXPECT_TRUE(crowd[1]->mute);
    }
}

TEST_F(SceneLoadTest, WithoutALoadingScreenTheSceneLoadsAtOnceWithALogLine) {
    StartGame();
    LoadScene(19);
    UntilTransitionsEnd();
    engine->Destroy(game::LevelManager::Instanse->gameObject());
    // The object is removed by the end of the frame, and only then is Instanse null.
    Frames(1);
    ASSERT_EQ(game::LevelManager::Instanse, nullptr);
    log.Clear();
    Flow().MapLoad();
    EXPECT_TRUE(log.Contains("no loading screen", engine::LogLevel::Warning));
    // The scene is replaced at the end of the frame, without the loading screen's delay of a
    // second or more.
    Frames(1);
    EXPECT_EQ(ActiveBuildIndex(), 17);
}

}
