// Holes a player could fall into and not climb out of, each played through the real scenes and buttons:
// scenes that are not built, roads into a level past the tutorial, taps that land while a scene is being
// left, a continue after a failed finish, a stored vehicle that is out of range or not owned, and a camera
// whose target is destroyed.

#include "MenusWorld.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelection.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/PlayerSelect.h"
#include "game/run/GameManage.h"
#include "game/run/LevelManager.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using game::GameManage;
using game::Motorcycle_Controller;

constexpr int kTutorial = 20;

/// The game's assets with the scenes of levels 9-15 left out, as while they were not built yet: every guard
/// against entering a scene that cannot be opened has something to guard against.
class AssetsWithoutLateLevels {
public:
    static constexpr int kFirstMissing = 9;
    AssetsWithoutLateLevels() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(testing_support::AssetsDir())) {
            if (entry.path().filename() != "scenes") {
                fs::create_directory_symlink(entry.path(), m_dir.path() / entry.path().filename());
            }
        }
        fs::create_directory(m_dir.path() / "scenes");
        for (const auto& entry : fs::directory_iterator(testing_support::AssetsDir() / "scenes")) {
            int level = 0;
            if (std::sscanf(entry.path().filename().string().c_str(), "level%d.json", &level) == 1 &&
                level >= kFirstMissing) {
                continue;
            }
            fs::create_symlink(entry.path(), m_dir.path() / "scenes" / entry.path().filename());
        }
    }
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    testing_support::TempDir m_dir;
};

class NoDeadEndsTest : public MenusWorld {
protected:
    NoDeadEndsTest() {
        assetsDir = s_assets->path();
        Restart();
    }
    static void SetUpTestSuite() { s_assets = new AssetsWithoutLateLevels(); }
    static void TearDownTestSuite() {
        delete s_assets;
        s_assets = nullptr;
    }
    static inline AssetsWithoutLateLevels* s_assets = nullptr;

    static bool Transitioning() {
        return game::LevelManager::Instanse && game::LevelManager::Instanse->isLoading();
    }
    /// The build list names level n's file and it is there.
    static bool Built(int level) {
        char file[32];
        std::snprintf(file, sizeof file, "scenes/level%02d.json", level);
        return std::filesystem::exists(s_assets->path() / file);
    }
    /// The first level whose scene is not built yet (levels are built in order); 16 once all 15 are.
    static int FirstUnbuilt() {
        int level = 1;
        while (level <= 15 && Built(level)) {
            ++level;
        }
        return level;
    }

    /// Longer than any start routine (the map's drive takes 1.2 s, 1.7 s in quick mode) before a transition.
    static constexpr double kQuietSeconds = 2.5;

    /// Steps until no transition runs and the scene has stayed for kQuietSeconds, at most `limit`
    /// seconds; returns the build indices of every scene that became active on the way, in order.
    std::vector<int> Settle(double limit = 20.0) {
        std::vector<int> seen;
        const engine::Scene* last = engine->scenes().activeScene();
        double quietSince = engine->time().unscaledTime();
        const double end = engine->time().unscaledTime() + limit;
        while (engine->time().unscaledTime() < end) {
            Step(1);
            const engine::Scene* now = engine->scenes().activeScene();
            if (now != last) {
                seen.push_back(now ? now->buildIndex() : -1);
                last = now;
                quietSince = engine->time().unscaledTime();
            } else if (Transitioning()) {
                quietSince = engine->time().unscaledTime();
            } else if (engine->time().unscaledTime() - quietSince >= kQuietSeconds) {
                break;
            }
        }
        return seen;
    }

    /// A record with levels 1..`upTo` unlocked and the tutorial done.
    static game::SaveData UnlockedTo(int upTo) {
        game::SaveData record = TutorialDoneRecord();
        for (int i = 0; i < upTo && i < static_cast<int>(record.levels.size()); ++i) {
            record.levels[static_cast<std::size_t>(i)].unlocked = true;
        }
        return record;
    }

    /// Level `level` started from the map, as a player does (so the loading screen has run once), with its
    /// finish panel up, as after a won run.
    void WonLevel(int level, const game::SaveData& record) {
        StartGame(record);
        prefs().SetInt("CurrentLevel", level);
        Open(kMap);
        Simulate(0.6);
        Click("Canvas/Select");
        Settle();
        ASSERT_EQ(ActiveBuildIndex(), level);
        SetObjectActive("Canvas/Win");
        Simulate(0.5);
    }
    void SetObjectActive(const std::string& path) { Any(path).SetActive(true); }

    bool MapCanStart() { return On<engine::ui::Button>("Canvas/Select").interactable; }

    /// The rider's body rides into the level's finish volume with the clock at `seconds` and `flips` done.
    void RideIntoFinish(double seconds, int flips) {
        GameManage::timePlaying = game::TimeSpan(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
        GameManage::Flips = flips;
        engine::GameObject* finish = engine->FindWithTag("Finish");
        engine::GameObject* body = engine->FindWithTag("MainBody");
        ASSERT_TRUE(finish && body);
        body->GetComponent<game::BodyTrigger>()->OnTriggerEnter(*finish->GetComponent<engine::Collider>());
    }
    std::string FinishVerdict() { return On<GameManage>("Canvas").LevelDetails->text; }
    /// The name of the vehicle the level spawned.
    std::string SpawnedVehicle() {
        engine::GameObject* player = engine->FindWithTag("Player");
        return player ? player->name() : std::string("(none)");
    }
};

// --- Scenes that are not built -------------------------------------------------------------------------

TEST_F(NoDeadEndsTest, TheLoaderNeverEntersASceneItCannotOpen) {
    const int unbuilt = FirstUnbuilt();
    if (unbuilt > 15) {
        GTEST_SKIP() << "every level is built";
    }
    StartGame();
    Open(kHome);
    engine->scenes().LoadScene(unbuilt);
    Step(2);
    EXPECT_EQ(ActiveBuildIndex(), kHome);
    EXPECT_TRUE(Shown("Canvas/PlayBt")) << "the player keeps a way on";
    char file[16];
    std::snprintf(file, sizeof file, "level%02d.json", unbuilt);
    EXPECT_TRUE(log.Contains(file, engine::LogLevel::Error));
}

TEST_F(NoDeadEndsTest, NextAfterWinningTheLastBuiltLevelLandsOnTheMapWithTheLevelLocked) {
    const int unbuilt = FirstUnbuilt();
    if (unbuilt > 9) {
        GTEST_SKIP() << "the next level after every built one up to 8 is built";
    }
    WonLevel(unbuilt - 1, UnlockedTo(unbuilt));
    Click("Canvas/Win/Card/NextBt");
    const std::vector<int> seen = Settle();
    EXPECT_EQ(seen, (std::vector<int>{kQuickMap, kMap}));
    ASSERT_EQ(ActiveBuildIndex(), kMap);
    EXPECT_FALSE(game::SceneLoad::quickMap) << "the map waits for the player";
    EXPECT_EQ(On<game::LevelSelection>("Canvas").CurrentLevel, unbuilt);
    EXPECT_TRUE(Shown("Canvas/Select/Locked"));
    EXPECT_FALSE(MapCanStart());
    EXPECT_TRUE(log.Contains("level " + std::to_string(unbuilt) + " is not built", engine::LogLevel::Warning));
}

TEST_F(NoDeadEndsTest, TheMapShowsAnUnlockedLevelWithoutASceneAsLockedAndStartsNothing) {
    const int unbuilt = FirstUnbuilt();
    if (unbuilt > 15) {
        GTEST_SKIP() << "every level is built";
    }
    StartGame(UnlockedTo(15));
    prefs().SetInt("CurrentLevel", unbuilt);
    Open(kMap);
    Simulate(0.6);
    EXPECT_TRUE(Shown("Canvas/Select/Locked"));
    EXPECT_FALSE(MapCanStart());
    Click("Canvas/Select");
    EXPECT_TRUE(Settle().empty());
    EXPECT_EQ(ActiveBuildIndex(), kMap);
    // The level before it is built and unlocked: it starts.
    Click("Canvas/PreBt");
    Simulate(1.1);
    EXPECT_TRUE(MapCanStart());
}

TEST_F(NoDeadEndsTest, TheRandomLevelAfterTheLastOneNeverEndsInAnEmptyScene) {
    int unbuilt = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Restart();
        WonLevel(3, UnlockedTo(15));
        // Each round draws from another point of the game's random sequence.
        for (int skip = 0; skip < round; ++skip) {
            engine->random().Range(1, 16);
        }
        // As if level 15 had just been won: the next level is drawn from all fifteen.
        prefs().SetInt("CurrentLevel", 15);
        Click("Canvas/Win/Card/NextBt");
        Settle();
        const int drawn = prefs().GetInt("CurrentLevel", 0);
        unbuilt += Built(drawn) ? 0 : 1;
        EXPECT_EQ(ActiveBuildIndex(), Built(drawn) ? drawn : kMap) << "drawn " << drawn;
        EXPECT_NE(engine->FindWithTag("MainCamera"), nullptr);
    }
    EXPECT_GT(unbuilt, 0) << "the draws must reach a level that is not built";
}

// --- A new player and the tutorial ---------------------------------------------------------------------

TEST_F(NoDeadEndsTest, ANewPlayerReachesTheTutorialByEveryRoadIntoALevel) {
    struct Road {
        const char* homeButton;
        std::vector<const char*> thenPress;
    };
    const Road roads[] = {
        {"Canvas/PlayBt", {}},
        {"Canvas/MapBt", {"Canvas/Select"}},
        {"Canvas/ShowroomBt", {"Canvas/Select", "Canvas/Select"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.homeButton);
        // An empty data folder: the start-up scene makes the record, then shows home.
        engine.reset();
        std::filesystem::remove_all(dataDir.path());
        std::filesystem::create_directories(dataDir.path());
        Restart();
        LoadScene(0);
        ASSERT_GE(SecondsUntil([&] { return ActiveBuildIndex() == kHome && !Transitioning(); }, 20.0), 0.0);
        ASSERT_FALSE(game::DataStore::saveData.isTutorialComplete);
        Step(1);
        Click(road.homeButton);
        for (const char* button : road.thenPress) {
            Settle();
            Simulate(0.6);
            Click(button);
        }
        Settle();
        EXPECT_EQ(ActiveBuildIndex(), kTutorial);
    }
}

// --- Taps while a scene is being left ------------------------------------------------------------------

TEST_F(NoDeadEndsTest, NextTappedTwiceGoesOneLevelOn) {
    WonLevel(1, UnlockedTo(2));
    Click("Canvas/Win/Card/NextBt");
    Click("Canvas/Win/Card/NextBt");
    const std::vector<int> seen = Settle();
    EXPECT_EQ(seen, (std::vector<int>{kQuickMap, 2}));
    EXPECT_EQ(prefs().GetInt("CurrentLevel", 0), 2);
}

TEST_F(NoDeadEndsTest, RestartTappedDuringTheNextTransitionDoesNotReplayTheOldLevel) {
    WonLevel(1, UnlockedTo(2));
    Click("Canvas/Win/Card/NextBt");
    Simulate(0.3);
    Click("Canvas/Win/Card/RestartBt");
    const std::vector<int> seen = Settle();
    EXPECT_EQ(seen, (std::vector<int>{kQuickMap, 2}));
    EXPECT_EQ(On<GameManage>("Canvas").CurrentLevel, 2);
}

TEST_F(NoDeadEndsTest, TheMapsArrowsDuringTheStartDriveDoNotChangeTheLevel) {
    StartGame(UnlockedTo(1));
    prefs().SetInt("CurrentLevel", 1);
    Open(kMap);
    Simulate(0.6);
    Click("Canvas/Select");
    Simulate(0.3);
    Click("Canvas/NextBt");
    Click("Canvas/NextBt");
    Click("Canvas/HomeBt");
    const std::vector<int> seen = Settle();
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(prefs().GetInt("CurrentLevel", 0), 1);
}

TEST_F(NoDeadEndsTest, AQuickStartIsCheckedWhenItLoads) {
    // The quick map starts the stored level by itself; a level the record has not unlocked is not entered.
    StartGame(UnlockedTo(1));
    prefs().SetInt("CurrentLevel", 2);
    game::SceneLoad::quickMap = true;
    Open(kQuickMap);
    EXPECT_EQ(Settle(), std::vector<int>{kMap});
    EXPECT_EQ(On<game::LevelSelection>("Canvas").CurrentLevel, 2);
    EXPECT_TRUE(Shown("Canvas/Select/Locked"));
}

// --- Continue after a failed finish --------------------------------------------------------------------

TEST_F(NoDeadEndsTest, AContinueAfterAFailedFinishMustEarnItsFlipsAgain) {
    game::SaveData record = TutorialDoneRecord();
    record.TotalHeart = 2;
    StartGame(record);
    prefs().SetInt("CurrentLevel", 1);
    Open(1);
    Simulate(5.0);
    ASSERT_TRUE(Motorcycle_Controller::GameStart);
    // Level 1 asks for 40 s and a flip: the flip is done, the time is not.
    RideIntoFinish(45.0, 1);
    EXPECT_EQ(FinishVerdict(), "level Failed");
    Simulate(2.5);
    Click("Canvas/LevelDetailsPanel/Card/OkBt");
    Simulate(1.2);
    ASSERT_TRUE(Shown("Canvas/Over/Card/ContinueUI/ContinueBt"));
    Click("Canvas/Over/Card/ContinueUI/ContinueBt");
    Step(3);
    EXPECT_EQ(GameManage::Flips, 0);
    EXPECT_EQ(GameManage::Stars, 0);
    Simulate(5.0);
    ASSERT_TRUE(Motorcycle_Controller::GameStart);
    // In time now, but without a new flip: still failed.
    RideIntoFinish(20.0, GameManage::Flips);
    EXPECT_EQ(FinishVerdict(), "level Failed");
    EXPECT_FALSE(game::DataStore::saveData.levels[0].completed);
}

// --- Stored vehicle ------------------------------------------------------------------------------------

TEST_F(NoDeadEndsTest, AStoredVehicleOutOfRangeIsRiddenAndJudgedAsTheMainBike) {
    StartGame(UnlockedTo(1));
    prefs().SetInt("CurrentVehicle", 7);
    prefs().SetInt("CurrentLevel", 1);
    Open(1);
    Step(1);
    EXPECT_EQ(SpawnedVehicle(), "Bike");
    Simulate(5.0);
    RideIntoFinish(20.0, 1);
    EXPECT_EQ(FinishVerdict(), "level Complete");
    EXPECT_TRUE(game::DataStore::saveData.levels[0].MainBike);
}

TEST_F(NoDeadEndsTest, AVehicleBrowsedInTheShowroomButNotBoughtIsNotRidden) {
    game::SaveData record = UnlockedTo(1);
    record.TotalStars = 100;
    StartGame(record);
    Open(kShowroom);
    Simulate(0.6);
    Click("Canvas/NextBt");
    ASSERT_EQ(prefs().GetInt("CurrentVehicle", -1), 1) << "the showroom stores what it shows";
    Simulate(0.6);
    Click("Canvas/HomeBt");
    Settle();
    ASSERT_EQ(ActiveBuildIndex(), kHome);
    Click("Canvas/MapBt");
    Settle();
    ASSERT_EQ(ActiveBuildIndex(), kMap);
    EXPECT_TRUE(Shown("CameraRig/Vehicles/Bike")) << "the map drives the vehicle the level will spawn";
    Click("Canvas/Select");
    Settle();
    ASSERT_EQ(ActiveBuildIndex(), 1);
    EXPECT_EQ(SpawnedVehicle(), "Bike");
}

// --- References that outlive their target --------------------------------------------------------------

TEST_F(NoDeadEndsTest, RetryAtACheckpointInALevelWithoutASpawnerLeavesTheCameraStill) {
    StartGame(UnlockedTo(1));
    prefs().SetInt("CurrentLevel", 1);
    Open(1);
    Step(1);
    engine->Destroy(ComponentOf<game::PlayerSelect>("Canvas"));
    Step(1);
    auto& follow = ComponentOf<game::CameraFollow2D>("Main Camera");
    ASSERT_TRUE(follow.target);
    engine::GameObject* player = engine->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->GetComponent<Motorcycle_Controller>()->RetryCheckpoint();
    Step(1);
    const engine::Vector3 at = Object("Main Camera").transform().position();
    Step(5);
    EXPECT_FALSE(follow.target) << "the followed chassis is gone";
    EXPECT_EQ(Object("Main Camera").transform().position(), at);
}

}
