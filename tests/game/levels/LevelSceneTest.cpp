// The level scenes headless, in the game's own composition: each loads without a loader complaint and is
// wired as a level must be (gates, marks, finish, hazards, spawner, camera, music), and a scripted rider
// can win each one in this process too, setting off the gates and the falling rock on the way.

#include "CoursePlan.h"
#include "RidingBot.h"
#include "ClassWideState.h"
#include "SceneTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelTables.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Checkpoint.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/PlayerSelect.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;

class LevelSceneTest : public testing_support::SceneTest {
protected:
    /// Level `level` as the map starts it, on a record with the tutorial done, from checkpoint `checkpoint`.
    void StartLevel(int level, int checkpoint = 0, int hearts = 0) {
        game::SaveData record;
        record.isTutorialComplete = true;
        record.TotalHeart = hearts;
        ASSERT_TRUE(game::SaveStore(dataDir.path() / "Models.bin").Save(record));
        // The run state is class-wide and would carry over from the previous case as from a previous run.
        testing_support::ResetClassWideState();
        // A store kept from the previous level keeps its record in memory, as the game does.
        game::DataStore::saveData = record;
        prefs().SetInt(game::prefs::kCurrentLevel, level);
        prefs().SetInt(game::prefs::kCurrentVehicle, 0);
        prefs().SetInt(game::prefs::kCheckpoint, checkpoint);
        prefs().SetString(game::prefs::kCheckpointTime, "00:00:10");
        log.Clear();
        LoadScene(level);
        // The spawner starts at the next frame, the vehicle it makes at the one after.
        Step(2);
    }

    /// The gates in course order.
    std::vector<game::Checkpoint*> Gates() const {
        auto gates = engine->FindObjectsOfType<game::Checkpoint>();
        std::sort(gates.begin(), gates.end(),
                  [](auto* a, auto* b) { return a->transform().position().x < b->transform().position().x; });
        return gates;
    }

    Motorcycle_Controller* Rider() const {
        engine::GameObject* player = engine->FindWithTag("Player");
        return player ? player->GetComponent<Motorcycle_Controller>() : nullptr;
    }

    /// Metres from `from` straight down to the riding surface; negative when nothing is below.
    float DropBelow(const engine::Vector3& from) {
        engine::RaycastHit hit;
        auto* physics = engine->GetSubsystem<engine::PhysicsWorld>();
        const int layer = engine->scenes().LayerFromName("Default");
        const std::uint32_t mask = layer >= 0 ? 1u << layer : engine::PhysicsWorld::kAllLayers;
        if (!physics->Raycast(from, {0, -1, 0}, hit, 50.0f, mask, engine::QueryTriggerInteraction::Ignore)) {
            return -1.0f;
        }
        return hit.distance;
    }

    std::vector<std::string> Complaints() const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level != engine::LogLevel::Info) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
};

TEST_F(LevelSceneTest, EachLevelLoadsCleanAndIsWiredAsACourse) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        EXPECT_EQ(Complaints(), std::vector<std::string>{});

        const std::vector<game::Checkpoint*> gates = Gates();
        ASSERT_EQ(gates.size(), 3u);
        auto& spawner = ComponentOf<game::PlayerSelect>("Canvas");
        EXPECT_TRUE(Object("Canvas").CompareTag("Canvas"));
        ASSERT_EQ(spawner.Player.size(), 4u);
        engine::GameObject* marks[] = {spawner.PlayerStartPos1, spawner.PlayerStartPos2,
                                       spawner.PlayerStartPos3};
        for (std::size_t i = 0; i < gates.size(); ++i) {
            SCOPED_TRACE("gate " + std::to_string(i + 1));
            game::Checkpoint& gate = *gates[i];
            auto* box = gate.GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
            EXPECT_NE(gate.objectToChangeColor, nullptr);
            ASSERT_NE(gate.Light, nullptr);
            EXPECT_FALSE(gate.Light->activeSelf());
            EXPECT_TRUE(gate.Particle);
            auto* chime = gate.GetComponent<engine::AudioSource>();
            ASSERT_NE(chime, nullptr);
            EXPECT_EQ(chime->clip().assetPath, "sounds/checkpoint_chime.ogg");
            EXPECT_NE(chime->loadedClip(), nullptr);
            // Its respawn mark stands just past it, on the track.
            ASSERT_NE(marks[i], nullptr);
            const engine::Vector3 mark = marks[i]->transform().position();
            EXPECT_GT(mark.x - gate.transform().position().x, 1.0f);
            EXPECT_LT(mark.x - gate.transform().position().x, 8.0f);
            EXPECT_NEAR(DropBelow(mark + engine::Vector3(0, 2, 0)), 2.0f, 0.05f);
        }

        engine::GameObject* finish = engine->FindWithTag("Finish");
        ASSERT_NE(finish, nullptr);
        auto* volume = finish->GetComponent<engine::BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        EXPECT_GT(finish->transform().position().x, gates.back()->transform().position().x);
        for (const char* tag : {"Ground", "Die", "wood"}) {
            EXPECT_FALSE(engine->FindGameObjectsWithTag(tag).empty()) << tag;
        }

        // The spawner placed the main bike at the start mark; the camera follows its chassis.
        Motorcycle_Controller* rider = Rider();
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(engine->FindGameObjectsWithTag("Player").size(), 1u);
        EXPECT_NEAR(rider->transform().position().x, spawner.PlayerStartPos->transform().position().x, 1e-4f);
        auto& follow = ComponentOf<game::CameraFollow2D>("Main Camera");
        EXPECT_TRUE(Object("Main Camera").CompareTag("MainCamera"));
        EXPECT_EQ(follow.target, &rider->body->gameObject());

        auto& music = ComponentOf<engine::AudioSource>("MUSIC");
        EXPECT_EQ(music.clip().assetPath, "music/level_loop.ogg");
        EXPECT_TRUE(music.loop);
        EXPECT_TRUE(music.isPlaying());
    }
}

TEST_F(LevelSceneTest, TheRockOfLevel2WaitsOnItsLedgeUntilTheRiderPasses) {
    StartLevel(2);
    engine::GameObject* rock = engine->FindWithTag("RockFall");
    ASSERT_NE(rock, nullptr);
    auto* body = rock->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    const auto colliders = rock->GetComponents<engine::Collider>();
    EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](auto* c) { return c->isTrigger; }));
    EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](auto* c) { return !c->isTrigger; }));
    const engine::Vector3 perched = rock->transform().position();
    Simulate(8.0);
    EXPECT_EQ(rock->transform().position(), perched) << "nothing but the rider lets it go";
}

TEST_F(LevelSceneTest, ARetrySpawnsAtTheMarkOfTheGateAndRidesOnFromThere) {
    for (int level = 1; level <= 3; ++level) {
        for (int checkpoint = 1; checkpoint <= 3; ++checkpoint) {
            SCOPED_TRACE("level " + std::to_string(level) + " checkpoint " + std::to_string(checkpoint));
            StartLevel(level, checkpoint);
            auto& spawner = ComponentOf<game::PlayerSelect>("Canvas");
            engine::GameObject* marks[] = {spawner.PlayerStartPos1, spawner.PlayerStartPos2,
                                           spawner.PlayerStartPos3};
            Motorcycle_Controller* rider = Rider();
            ASSERT_NE(rider, nullptr);
            EXPECT_NEAR(rider->transform().position().x, marks[checkpoint - 1]->transform().position().x,
                        1e-4f);
            EXPECT_EQ(prefs().GetInt(game::prefs::kCheckpoint, -1), checkpoint - 1);
            // A resumed run only shows "GO!"; then full throttle for 2 s rides on without a crash.
            Simulate(0.7);
            EXPECT_TRUE(Motorcycle_Controller::GameStart);
            const float from = rider->body->transform().position().x;
            SetKey(engine::Key::UpArrow, true);
            Simulate(2.0);
            SetKey(engine::Key::UpArrow, false);
            EXPECT_FALSE(Motorcycle_Controller::crash);
            EXPECT_GT(rider->body->transform().position().x, from + 10.0f);
        }
    }
}

TEST_F(LevelSceneTest, AContinueSpendsTheHeartAcrossTheReloadOfTheLevel) {
    StartLevel(1, 0, 1);
    Simulate(5.0);
    ASSERT_TRUE(Motorcycle_Controller::GameStart);
    // A crash before any gate: the game-over panel with its continue.
    engine::GameObject* body = engine->FindWithTag("MainBody");
    ASSERT_NE(body, nullptr);
    body->GetComponent<game::BodyTrigger>()->GameOverFn();
    Step(1);
    ASSERT_TRUE(Motorcycle_Controller::crash);
    Simulate(2.5);
    auto* flow = &ComponentOf<game::SceneLoad>("Canvas");
    ASSERT_TRUE(flow->Over->activeSelf());
    EXPECT_TRUE(ComponentOf<game::GameManage>("Canvas").HeartIcon->activeSelf());

    Click("ContinueBt");
    Step(3);
    // The level's own store stayed off, so the record in memory, with the heart spent, was not read again.
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, 0);
    auto& manager = ComponentOf<game::GameManage>("Canvas");
    EXPECT_EQ(manager.TotalHearts, 0);
    EXPECT_FALSE(manager.HeartIcon->activeSelf());
    EXPECT_TRUE(manager.VideoIcon->activeSelf());
    EXPECT_NE(Rider(), nullptr);
}

TEST_F(LevelSceneTest, AScriptedRiderWinsEachLevelThroughEveryGate) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto& bot = engine->AddSubsystem<levels::RidingBot>(*engine, levels::PlanFor(level), level, nullptr);
        StartLevel(level);
        engine::GameObject* rock = engine->FindWithTag("RockFall");
        auto* manager = &ComponentOf<game::GameManage>("Canvas");
        const std::vector<game::Checkpoint*> gates = Gates();
        const double end = engine->time().unscaledTime() + 60.0;
        while (!game::BodyTrigger::finish && !Motorcycle_Controller::crash &&
               engine->time().unscaledTime() < end) {
            Step(1);
        }
        bot.Stop();
        ASSERT_TRUE(game::BodyTrigger::finish);
        EXPECT_FALSE(Motorcycle_Controller::crash);
        ASSERT_NE(manager->LevelDetails, nullptr);
        EXPECT_EQ(manager->LevelDetails->text, "level Complete");
        const auto index = static_cast<std::size_t>(level - 1);
        EXPECT_LE(game::GameManage::timePlaying, game::LevelTables::TimeNeedLevel[index]);
        EXPECT_GE(game::GameManage::Flips, game::LevelTables::FlipNeedLevels[index]);
        for (game::Checkpoint* gate : gates) {
            EXPECT_TRUE(gate->Light->activeSelf()) << "every gate was passed";
        }
        if (rock) {
            // Let go as the rider passed, it fell behind him onto the track.
            auto* body = rock->GetComponent<engine::Rigidbody>();
            EXPECT_FALSE(body->isKinematic);
            EXPECT_TRUE(body->useGravity);
            EXPECT_GT(rock->transform().position().y, 0.5f);
            EXPECT_LT(rock->transform().position().y, 3.0f);
        }
        // The same engine goes on to the next level with a bot of its own.
        RestartGame();
    }
}

} // namespace
