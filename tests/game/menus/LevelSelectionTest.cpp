/*
 * Opens the level map on prepared save records, reads back what its canvas shows, and follows a
 * start through to the loaded level. OpenMap starts the game, stores the level to show in the
 * prefs and only then opens the scene; clicks and simulated time follow, and labels, sprites,
 * tints and visibility are looked up by object path. The map's timings run up to the moment
 * LevelManager reports loading. The last tests put QuickLoadLevel on a bare object and watch the
 * stored level and the active scene.
 */
#include "game/menus/LevelSelection.h"

#include "MenusWorld.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/QuickLoadLevel.h"
#include "game/run/LevelManager.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"

#include <set>

namespace {

using game::LevelSelection;

// Compared as plain text with an Image's sprite, so both must match the asset paths the map uses.
constexpr char kTick[] = "prefabs/ui/icons/tick.png";
constexpr char kCross[] = "prefabs/ui/icons/cross.png";

// The helpers look their object up again on each call, so they show the state after the latest
// click or step. SpriteOf hands out a reference into the live Image: compare it at once and do not
// keep it across a Restart.
class LevelSelectionTest : public MenusWorld {
protected:
    // The level pref is written before the scene opens, because the map takes its first level from
    // it. Other prefs a test needs, such as CurrentVehicle, are set before this call too.
    void OpenMap(int level, const game::SaveData& record = TutorialDoneRecord(), int scene = kMap) {
        StartGame(record);
        prefs().SetInt("CurrentLevel", level);
        Open(scene);
    }
    LevelSelection& Map() { return On<LevelSelection>("Canvas"); }
    const std::string& SpriteOf(const std::string& path) { return On<engine::ui::Image>(path).sprite; }
    engine::Color TintOf(const std::string& path) { return On<engine::ui::Image>(path).color; }
    bool CanStart() { return On<engine::ui::Button>("Canvas/Select").interactable; }
    std::string Title() { return LabelOf("Canvas/LevelBoard/Title"); }
    engine::Vector3 CameraAt() { return Any("CameraRig").transform().position(); }
    // The spot where the camera comes to rest for a level; level 3 is Landscape/Poses/L3.
    engine::Vector3 Pose(int level) {
        return Any("Landscape/Poses/L" + std::to_string(level)).transform().position();
    }
};

// White marks a vehicle that has finished the level, grey one that has not.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(LevelSelectionTest, AFreshRecordShowsLevelOneOpenWithNothingDone) {
    // A leftover checkpoint, so that the 0 expected below proves the map reset it. The fallback of
    // -1 there makes a missing key fail too.
    prefs().SetInt("Checkpoint", 2);
    OpenMap(1);
    EXPECT_EQ(prefs().GetInt("Checkpoint", -1), 0);
    EXPECT_EQ(Map().CurrentLevel, 1);
    EXPECT_EQ(Title(), "Level 1");
    EXPECT_TRUE(CanStart());
    EXPECT_FALSE(Shown("Canvas/Select/Locked"));
    // With no finish on record the timer shows dashes, not a time of zero.
    EXPECT_EQ(LabelOf("Canvas/Panel/TimeRow/Timer"), "--:--");
    EXPECT_EQ(LabelOf("Canvas/Panel/TimeRow/TimeNeed"), "00:40.00");
    EXPECT_EQ(SpriteOf("Canvas/Panel/TimeRow/TimerCheck"), kCross);
    EXPECT_EQ(LabelOf("Canvas/Panel/FlipBox/FlipHave"), "0");
    EXPECT_EQ(LabelOf("Canvas/Panel/FlipBox/FlipNeed"), "1");
    EXPECT_EQ(SpriteOf("Canvas/Panel/FlipBox/FlipCheck"), kCross);
    EXPECT_TRUE(Shown("Canvas/Panel/FlipBox"));
    EXPECT_TRUE(Shown("Canvas/Panel/PlayerBox"));
    EXPECT_TRUE(Shown("Canvas/Panel/PlayerBox/Value/BikeNeed"));
    EXPECT_FALSE(Shown("Canvas/Panel/PlayerBox/Value/VespaNeed"));
    EXPECT_FALSE(Shown("Canvas/Panel/PlayerBox/Value/GhostRiderNeed"));
    EXPECT_FALSE(Shown("Canvas/Panel/PlayerBox/Value/BatmanNeed"));
    EXPECT_EQ(SpriteOf("Canvas/Panel/PlayerBox/PlayerBoxCheck"), kCross);
    EXPECT_EQ(LabelOf("Canvas/Panel/StarsRow/StarsHave"), "0");
    EXPECT_EQ(LabelOf("Canvas/Stars/TotalStars"), "0");
    for (const char* vehicle : {"Bike", "Vespa", "GhostRider", "Batman"}) {
        EXPECT_EQ(TintOf(std::string("Canvas/Panel/Finished/") + vehicle), kGrey) << vehicle;
    }
    for (const char* nav : {"Canvas/PreBt", "Canvas/NextBt", "Canvas/HomeBt", "Canvas/GarageBt"}) {
        EXPECT_TRUE(Shown(nav)) << nav;
    }
    // The camera is read only after 0.6 s, once its opening move is over; it must then be within a
    // millimetre of the pose.
    Simulate(0.6);
    EXPECT_NEAR(glm::distance(CameraAt(), Pose(1)), 0.0f, 1e-3f);
}

TEST_F(LevelSelectionTest, ALockedLevelCanBeViewedButNotStarted) {
    OpenMap(2);
    EXPECT_EQ(Title(), "Level 2");
    EXPECT_FALSE(CanStart());
    EXPECT_TRUE(Shown("Canvas/Select/Locked"));
    EXPECT_EQ(LabelOf("Canvas/Panel/TimeRow/TimeNeed"), "00:30.00");
    EXPECT_FALSE(Shown("Canvas/Panel/FlipBox")) << "level 2 asks for no flips";
    Click("Canvas/Select");
    // Two seconds is longer than the 1.2 s an accepted start takes to begin loading, so a delayed
    // start would show as well.
    Simulate(2.0);
    EXPECT_FALSE(Map().isLightStart) << "the start button does nothing for a locked level";
    // A LevelManager that does not exist counts as not loading.
    EXPECT_FALSE(game::LevelManager::Instanse && game::LevelManager::Instanse->isLoading());
}

TEST_F(LevelSelectionTest, ACompletedLevelShowsItsRecordAgainstTheRequirements) {
    struct Case {
        double seconds;
        int flips;
        const char* timer;
        const char* timeCheck;
        const char* flipCheck;
    };
    // Level 1 asks for 40 s and one flip. The middle case meets both exactly and still gets ticks,
    // so the limits are inclusive; 41 s and no flips fail both.
    for (const Case c : {Case{35.0, 2, "00:35.00", kTick, kTick}, Case{40.0, 1, "00:40.00", kTick, kTick},
                         Case{41.0, 0, "00:41.00", kCross, kCross}}) {
        SCOPED_TRACE(c.seconds);
        Restart();
        game::SaveData record = TutorialDoneRecord();
        record.TotalStars = 4321;
        // The time is given in units of 1e7 to the second, so 35.0 becomes 350000000 and reads
        // 00:35.00. The four flags after the flips are Bike, Vespa, GhostRider and Batman, as the
        // tints below confirm.
        record.levels[0] = game::Level(true, true, game::TimeSpan(static_cast<std::int64_t>(c.seconds * 1e7)),
                                       1250, c.flips, true, false, true, false, game::SaveData::kAnyVehicle);
        record.levels[1].unlocked = true;
        OpenMap(1, record);
        EXPECT_TRUE(CanStart());
        EXPECT_EQ(LabelOf("Canvas/Panel/TimeRow/Timer"), c.timer);
        EXPECT_EQ(SpriteOf("Canvas/Panel/TimeRow/TimerCheck"), c.timeCheck);
        EXPECT_EQ(LabelOf("Canvas/Panel/FlipBox/FlipHave"), std::to_string(c.flips));
        EXPECT_EQ(SpriteOf("Canvas/Panel/FlipBox/FlipCheck"), c.flipCheck);
        EXPECT_EQ(LabelOf("Canvas/Panel/StarsRow/StarsHave"), "1250");
        EXPECT_EQ(LabelOf("Canvas/Stars/TotalStars"), "4321");
        EXPECT_FALSE(Shown("Canvas/Panel/PlayerBox")) << "any vehicle after a finish";
        EXPECT_EQ(TintOf("Canvas/Panel/Finished/Bike"), kWhite);
        EXPECT_EQ(TintOf("Canvas/Panel/Finished/Vespa"), kGrey);
        EXPECT_EQ(TintOf("Canvas/Panel/Finished/GhostRider"), kWhite);
        EXPECT_EQ(TintOf("Canvas/Panel/Finished/Batman"), kGrey);
    }
}

TEST_F(LevelSelectionTest, TheRequiredVehicleMarkerAndItsCheck) {
    game::SaveData record = TutorialDoneRecord();
    // Index 4 is level 5. The final 2 asks for GhostRider, and the third vehicle flag says it has
    // finished here, which is what earns the tick; the level itself is not marked complete.
    record.levels[4] = game::Level(true, false, game::TimeSpan{0}, 0, 0, false, false, true, false, 2);
    OpenMap(5, record);
    EXPECT_TRUE(Shown("Canvas/Panel/PlayerBox/Value/GhostRiderNeed"));
    EXPECT_FALSE(Shown("Canvas/Panel/PlayerBox/Value/BikeNeed"));
    EXPECT_EQ(SpriteOf("Canvas/Panel/PlayerBox/PlayerBoxCheck"), kTick);
}

TEST_F(LevelSelectionTest, BrowsingReachesEveryLevelAndStopsAtTheEnds) {
    OpenMap(1);
    Click("Canvas/PreBt");
    EXPECT_EQ(Map().CurrentLevel, 1) << "nothing before level 1";
    EXPECT_EQ(Title(), "Level 1");
    for (int level = 2; level <= 15; ++level) {
        Click("Canvas/NextBt");
        // Asserted, since one missed step would make every later level in the loop wrong.
        ASSERT_EQ(Map().CurrentLevel, level);
        EXPECT_EQ(Title(), "Level " + std::to_string(level));
        EXPECT_FALSE(CanStart()) << "a fresh record has only level 1 open";
    }
    // No time is simulated between the clicks above, so the wait for the camera comes once, after
    // the last.
    Simulate(1.1);
    EXPECT_NEAR(glm::distance(CameraAt(), Pose(15)), 0.0f, 1e-3f) << "the camera took 1 s to get there";
    Click("Canvas/NextBt");
    EXPECT_EQ(Map().CurrentLevel, 15) << "nothing after the last pose";
    Click("Canvas/PreBt");
    EXPECT_EQ(Map().CurrentLevel, 14);
    EXPECT_EQ(LabelOf("Canvas/Panel/TimeRow/TimeNeed"), "01:00.00");
}

TEST_F(LevelSelectionTest, StartDrivesTheChosenVehicleAndLoadsTheLevelThroughTheLoadingScreen) {
    game::SaveData record = TutorialDoneRecord();
    record.isVespaUnLock = true;
    // Vehicle 1 is the Vespa, which the record must also own.
    prefs().SetInt("CurrentVehicle", 1);
    OpenMap(1, record);
    EXPECT_TRUE(Shown("CameraRig/Vehicles/Vespa"));
    EXPECT_FALSE(Shown("CameraRig/Vehicles/Bike")) << "only the chosen vehicle is on the map";
    Simulate(0.6);
    Click("Canvas/Select");
    const double pressed = engine->time().unscaledTime();
    EXPECT_TRUE(Map().isLightStart);
    Simulate(0.5);
    // At 10 a frame, 200 is the growth of 20 frames.
    EXPECT_GT(On<engine::Light>("CameraRig/GateLight").intensity, 200.0f) << "10 more every frame";
    // A result below zero means the condition was not met within the 3 s.
    ASSERT_GE(
        SecondsUntil([] { return game::LevelManager::Instanse && game::LevelManager::Instanse->isLoading(); },
                     3.0),
        0.0);
    EXPECT_NEAR(engine->time().unscaledTime() - pressed, 1.2, 0.05);
    EXPECT_TRUE(Shown("CameraRig/Particle"));
    const engine::Vector3 point = Any("Landscape/BikePoints/B1").transform().position();
    // The Vespa is now found by its bare name, no longer under CameraRig/Vehicles.
    EXPECT_NEAR(glm::distance(Any("Vespa").transform().position(), point), 0.0f, 1e-3f)
        << "the vehicle left the camera and drove to the level";
    EXPECT_EQ(prefs().GetInt("CurrentLevel", 0), 1);
    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 1; }, 8.0), 0.0);
}

TEST_F(LevelSelectionTest, QuickModeHidesTheNavigationAndStartsTheLevelByItself) {
    game::SaveData record = TutorialDoneRecord();
    record.levels[1].unlocked = true;
    game::SceneLoad::quickMap = true;
    // Read before the map opens, so the 1.7 s below include the opening.
    const double opened = engine->time().unscaledTime();
    OpenMap(2, record, kQuickMap);
    for (const char* nav : {"Canvas/PreBt", "Canvas/NextBt", "Canvas/HomeBt", "Canvas/GarageBt"}) {
        EXPECT_FALSE(Shown(nav)) << nav;
    }
    // Still set just after opening and cleared within the next 0.55 s, so the map has had time to
    // act on it.
    EXPECT_TRUE(game::SceneLoad::quickMap);
    Simulate(0.55);
    EXPECT_FALSE(game::SceneLoad::quickMap) << "used once, then cleared";
    ASSERT_GE(
        SecondsUntil([] { return game::LevelManager::Instanse && game::LevelManager::Instanse->isLoading(); },
                     3.0),
        0.0);
    EXPECT_NEAR(engine->time().unscaledTime() - opened, 1.7, 0.1) << "no touch needed";
    EXPECT_EQ(prefs().GetInt("CurrentLevel", 0), 2);
    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 2; }, 8.0), 0.0);
}

// QuickLoadLevel on an object of its own: it needs no scene references to advance and load.
class QuickLoadLevelTest : public MenusWorld {
protected:
    // Returns the level QuickLoadLevel stores after `played`; 8 gives 9. One step is enough for it
    // to advance, and the object is destroyed long before its drive would end in a load, so the
    // calls can be repeated in one scene.
    int NextAfter(int played) {
        prefs().SetInt("CurrentLevel", played);
        engine::GameObject& object = engine->CreateGameObject("QuickMap");
        auto* quick = object.AddComponent<game::QuickLoadLevel>();
        Step(1);
        const int next = prefs().GetInt("CurrentLevel", 0);
        EXPECT_EQ(quick->CurrentLevel, next);
        engine->Destroy(object);
        Step(1);
        return next;
    }
};

TEST_F(QuickLoadLevelTest, NextLevelUpToEightThenARandomOneOfTheFirstTen) {
    StartGame();
    for (int played = 1; played <= 8; ++played) {
        EXPECT_EQ(NextAfter(played), played + 1) << played;
    }
    // Played levels run from 9 to 15 and round again. Smallest 1, largest 10 and ten different
    // values together mean that each of 1 to 10 came up. With an even draw, a given number stays
    // out of 200 draws less than once in a billion.
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(NextAfter(9 + i % 7));
    }
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 10);
    EXPECT_EQ(drawn.size(), 10u);
    // Emptied so that the warning found below can only come from the call with -3, which counts as
    // level 1 and leads to 2.
    log.Clear();
    EXPECT_EQ(NextAfter(-3), 2) << "a stored level outside 1-15 counts as the nearest";
    EXPECT_TRUE(log.Contains("\"CurrentLevel\" -3", engine::LogLevel::Warning));
}

TEST_F(QuickLoadLevelTest, ItLoadsTheLevelAtOnceAfterItsDrive) {
    game::SaveData record = TutorialDoneRecord();
    record.levels[1].unlocked = true;
    StartGame(record);
    prefs().SetInt("CurrentLevel", 1);
    prefs().SetInt("Checkpoint", 2);
    engine->CreateGameObject("QuickMap").AddComponent<game::QuickLoadLevel>();
    Step(1);
    EXPECT_EQ(prefs().GetInt("Checkpoint", -1), 0);
    // Taken after the step that advanced the level. The 1.8 s run until level 2 is the active
    // scene, not just until loading begins as in the map tests.
    const double started = engine->time().unscaledTime();
    ASSERT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 2; }, 4.0), 0.0);
    EXPECT_NEAR(engine->time().unscaledTime() - started, 1.8, 0.05);
}

}
