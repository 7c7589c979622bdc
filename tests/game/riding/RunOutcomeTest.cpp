/*
 * Judges finishes and crashes through the rider's BodyTrigger in the sandbox scene, and checks the
 * panels, sounds and saved level records that follow. Start stores the level and vehicle, loads
 * the scene and finds the trigger. FinishAt and the crash tests then call the trigger directly, so
 * no ride is needed; the verdict can be read at once, while panels need simulated time. The save
 * data is static, so tests replace it before setting up a level.
 */
#include "SceneTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

using game::BodyTrigger;
using game::DataStore;
using game::GameManage;
using game::TimeSpan;

constexpr int kSandbox = 21;

// TimeSpan counts ticks of 100 ns, 10,000,000 to the second. Adding 0.5 before the cast rounds to
// the nearest tick, because a product such as 40.01 s may land just below a whole number and be
// cut down. Meant for times of zero or more.
TimeSpan Seconds(double s) {
    return TimeSpan(static_cast<std::int64_t>(s * 10'000'000.0 + 0.5));
}

// Finishing and crashing in a real scene: the riding sandbox with its HUD, the judged level chosen by
// "CurrentLevel" as the map would store it.
class RunOutcomeTest : public testing_support::SceneTest {
protected:
    void Start(int level, int vehicle = 0) {
        // The choices are stored before the scene loads, so the scene starts with them. The run's
        // counters are static and are cleared afterwards, which means a test sets its own stars
        // after this call.
        prefs().SetInt(game::prefs::kCurrentLevel, level);
        prefs().SetInt(game::prefs::kCurrentVehicle, vehicle);
        prefs().SetInt(game::prefs::kCheckpoint, 0);
        LoadScene(kSandbox);
        Step(1);
        trigger = engine->FindWithTag("MainBody")->GetComponent<BodyTrigger>();
        ASSERT_NE(trigger, nullptr);
        GameManage::Stars = 0;
        GameManage::Flips = 0;
    }
    // Rides into a finish volume at the given clock.
    void FinishAt(TimeSpan clock, int flips) {
        // The clock and flips are set by hand just before the contact, so the judgement works on
        // these exact values.
        GameManage::timePlaying = clock;
        GameManage::Flips = flips;
        engine::GameObject& finish = engine->CreateGameObject("FinishLine");
        finish.SetTag("Finish");
        auto* volume = finish.AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        trigger->OnTriggerEnter(*volume);
    }
    std::string Details() { return ComponentOf<GameManage>("Canvas").LevelDetails->text; }
    // Relies on Find returning null for a panel that has not come up yet.
    bool Shown(const char* panel) { return engine->Find(std::string("Canvas/") + panel) != nullptr; }

    BodyTrigger* trigger = nullptr;
};

TEST_F(RunOutcomeTest, TheFinishIsJudgedOnTimeFlipsAndVehicle) {
    struct Case {
        const char* what;
        int level;
        double seconds;
        int flips;
        int vehicle;
        int playerNeed;
        bool completed;
    };
    // Level 1 allows 40.0 s inclusive and asks for one flip. PlayerNeed names the required
    // vehicle, so 2 refuses vehicle 0, while 4 accepts whichever is ridden.
    const Case cases[] = {
        {"exactly at the limit", 1, 40.0, 1, 0, 0, true},
        {"one hundredth later", 1, 40.01, 1, 0, 0, false},
        {"a flip short", 1, 30.0, 0, 0, 0, false},
        {"the required vehicle missing", 3, 20.0, 3, 0, 2, false},
        {"any vehicle will do", 2, 20.0, 0, 3, 4, true},
    };
    for (const Case& c : cases) {
        RestartGame();
        DataStore::saveData = game::SaveData{};
        // Levels are numbered from 1 and stored from 0, so level - 1 is the level itself and index
        // level, used further down, is the next one.
        DataStore::saveData.levels[static_cast<std::size_t>(c.level - 1)].PlayerNeed = c.playerNeed;
        Start(c.level, c.vehicle);
        GameManage::Stars = 250;
        const int starsBefore = DataStore::saveData.TotalStars;
        FinishAt(Seconds(c.seconds), c.flips);
        EXPECT_EQ(Details(), c.completed ? "level Complete" : "level Failed") << c.what;
        const game::Level& record = DataStore::saveData.levels[static_cast<std::size_t>(c.level - 1)];
        EXPECT_EQ(record.completed, c.completed) << c.what;
        EXPECT_EQ(DataStore::saveData.levels[static_cast<std::size_t>(c.level)].unlocked, c.completed) << c.what;
        if (c.completed) {
            EXPECT_EQ(record.Time, Seconds(c.seconds)) << c.what;
            // The 250 stars collected plus 1000 for completing the level.
            EXPECT_EQ(record.Stars, 1250) << c.what;
            // Completing a level opens it to any vehicle, even where PlayerNeed began as 0.
            EXPECT_EQ(record.PlayerNeed, 4) << c.what;
            EXPECT_EQ(DataStore::saveData.TotalStars, starsBefore + 1250) << c.what;
        }
        // The fallback of -1 makes a missing key fail, so the checkpoint must really be stored as
        // 0.
        EXPECT_EQ(prefs().GetInt(game::prefs::kCheckpoint, -1), 0) << c.what;
    }
}

TEST_F(RunOutcomeTest, ANewRecordWaitsFourSecondsAndASlowerFinishStillReplacesTheTime) {
    DataStore::saveData = game::SaveData{};
    game::Level& ten = DataStore::saveData.levels[9];
    ten.unlocked = ten.completed = true;
    ten.Time = Seconds(40.0);
    ten.PlayerNeed = 4;
    Start(10);
    FinishAt(Seconds(39.5), 0);
    EXPECT_EQ(Details(), "level Complete");
    // 39.5 s beats the stored 40.0, so the panel is held back for 4 s: still absent at 3.8 and up
    // by 4.2. Without a record, as in the second run, it is up by 2.2.
    Simulate(3.8);
    EXPECT_FALSE(Shown("Win"));
    Simulate(0.4);
    EXPECT_TRUE(Shown("Win"));

    RestartGame();
    Start(10);
    FinishAt(Seconds(45.0), 0);
    EXPECT_FALSE(trigger->NewRecord);
    EXPECT_EQ(DataStore::saveData.levels[9].Time, Seconds(45.0)) << "the run's time replaces the faster one";
    Simulate(2.2);
    EXPECT_TRUE(Shown("Win"));
}

TEST_F(RunOutcomeTest, FinishingTheLastLevelChangesOnlyItsOwnRecord) {
    DataStore::saveData = game::SaveData{};
    DataStore::saveData.levels[14].PlayerNeed = 4;
    // A full copy taken before the run, so the fourteen earlier levels can be compared whole.
    const game::SaveData before = DataStore::saveData;
    Start(15);
    FinishAt(Seconds(100.0), 5);
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(DataStore::saveData.levels[i], before.levels[i]) << i;
    }
    EXPECT_TRUE(DataStore::saveData.levels[14].completed);
}

TEST_F(RunOutcomeTest, ACrashShowsTheRetryPanelAfterACheckpointElseGameOver) {
    for (int checkpoint : {1, 0}) {
        RestartGame();
        Start(1);
        // Set after Start, which stores 0 itself. The panels come 2 s after the crash, between the
        // checks at 1.9 and 2.1.
        prefs().SetInt(game::prefs::kCheckpoint, checkpoint);
        trigger->GameOverFn();
        EXPECT_TRUE(game::Motorcycle_Controller::crash);
        Simulate(1.9);
        EXPECT_FALSE(Shown("Retry") || Shown("Over"));
        Simulate(0.2);
        EXPECT_EQ(Shown("Retry"), checkpoint != 0);
        EXPECT_EQ(Shown("Over"), checkpoint == 0);
    }
}

TEST_F(RunOutcomeTest, TwoCrashContactsAtOncePlayTheSoundsOnce) {
    Start(1);
    engine::GameObject& ground = engine->CreateGameObject("Rock face");
    ground.SetTag("Ground");
    engine::Collision hit;
    hit.gameObject = &ground;
    // The same contact is reported twice with no frame in between, as when two limbs hit in one
    // physics step.
    trigger->OnCollisionEnter(hit);
    trigger->OnCollisionEnter(hit);
    for (engine::AudioSource* source : {trigger->bonesCrackSC, trigger->hitSC, trigger->oohCrowdSC}) {
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());
    }
    Simulate(0.2);
    // A later limb's contact does not start the sounds again: the crash goes on being heard from where it is.
    const float heard = trigger->bonesCrackSC->time();
    // Enough must have played for a restart to show: one frame after starting over, the position
    // would be back near zero, below this value.
    EXPECT_GT(heard, 0.1f);
    trigger->OnCollisionEnter(hit);
    Step(1);
    EXPECT_GE(trigger->bonesCrackSC->time(), heard);
}

TEST_F(RunOutcomeTest, ThePanelsAfterTheFinishLeaveTheRiderWhole) {
    for (bool completed : {true, false}) {
        RestartGame();
        DataStore::saveData = game::SaveData{};
        DataStore::saveData.levels[1].PlayerNeed = 4;
        Start(2);
        FinishAt(Seconds(completed ? 20.0 : 50.0), 0);
        // Past the usual 2 s. A first completion has no earlier time to beat, so the win panel
        // does not take the longer wait of a new record.
        Simulate(2.5);
        EXPECT_TRUE(Shown(completed ? "Win" : "Over"));
        // The trigger went with its object, so the fixture's pointer must not be used from here
        // on.
        EXPECT_EQ(engine->FindWithTag("MainBody"), nullptr) << "the trigger's own object is gone";
        engine::GameObject& torso = Object("Bike/Rider/Torso");
        engine::GameObject& head = Object("Bike/Rider/Head");
        EXPECT_NE(torso.GetComponent<engine::Collider>(), nullptr) << "the torso keeps its collider";
        // Gives a head that has lost its joint time to fall away from the torso before the
        // distance is measured.
        Simulate(2.0);
        EXPECT_LT(glm::length(head.transform().position() - torso.transform().position()), 0.6f)
            << "the head stays on the torso";
    }
}

}
