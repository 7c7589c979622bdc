// The hazards of the autumn forest, sunset coast, old town and frozen pass courses stand where the riding line
// meets them: the scripted rider of each course, on the level's vehicle, sets off every pad, spring plate,
// confetti arch and falling rock on the way, clears every braking strip, and wins; and a rider who comes to a
// braking strip too slowly is held by it; the coast's spring plate lands a slower rider on the clifftop too.

#include "ClassWideState.h"
#include "CoursePlan.h"
#include "RidingBot.h"
#include "SceneTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/menus/LevelTables.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::Motorcycle_Controller;

class RidingLineHazardsTest : public testing_support::SceneTest {
protected:
    /// Level `level` from its start on `vehicle`, on a record with the tutorial done and every vehicle owned.
    void StartLevel(int level, int vehicle) {
        ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(true), level, vehicle));
        LoadScene(level);
        Step(2);
    }

    Motorcycle_Controller* Rider() const {
        engine::GameObject* player = engine->FindWithTag("Player");
        return player ? player->GetComponent<Motorcycle_Controller>() : nullptr;
    }

    /// A prop that acts once has disarmed itself by switching its trigger off.
    bool Fired(const std::string& name) { return !ComponentOf<engine::BoxCollider>(name).enabled(); }
};

struct Course {
    int level;
    int vehicle;
    /// Pads, spring plates and confetti arches on the riding line.
    std::vector<std::string> fired;
    /// Falling rocks (the prop's object; its rock is the child "Rock").
    std::vector<std::string> rocks;
    /// Braking strips the line jumps.
    std::vector<std::string> strips;
};

TEST_F(RidingLineHazardsTest, TheWinningLineSetsOffEveryHazardOnTheWayAndClearsTheBrakingStrips) {
    const std::vector<Course> courses = {
        {4, 0, {"CreekPad"}, {"RockFall1", "RockFall2"}, {}},
        {5, 0, {"PierConfetti", "CliffLauncher", "ClifftopFireworks", "BeachConfetti"}, {}, {}},
        {6, 1, {"RoadworksPad", "FestivalArch1", "FestivalArch2", "GrandCanalPad", "GateConfetti"}, {}, {"Roadworks"}},
        {7, 0, {"RavineLauncher", "LakePad"}, {"IceFall1", "IceFall2", "IceFall3"}, {"CorniceBrake"}},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE("level " + std::to_string(course.level));
        auto& bot = engine->AddSubsystem<levels::RidingBot>(*engine, levels::PlanFor(course.level), course.level,
                                                            nullptr);
        StartLevel(course.level, course.vehicle);
        for (const std::string& name : course.fired) {
            EXPECT_FALSE(Fired(name)) << name << " is armed at the start";
        }
        bool braked = false;
        const double end = engine->time().unscaledTime() + 70.0;
        while (!game::BodyTrigger::finish && !Motorcycle_Controller::crash && engine->time().unscaledTime() < end) {
            Step(1);
            braked = braked || (Rider() && Rider()->isBrake);
        }
        bot.Stop();
        ASSERT_TRUE(game::BodyTrigger::finish);
        EXPECT_FALSE(Motorcycle_Controller::crash);
        const auto index = static_cast<std::size_t>(course.level - 1);
        EXPECT_LE(game::GameManage::timePlaying, game::LevelTables::TimeNeedLevel[index]);
        EXPECT_GE(game::GameManage::Flips, game::LevelTables::FlipNeedLevels[index]);
        for (const std::string& name : course.fired) {
            EXPECT_TRUE(Fired(name)) << name << " was never met";
        }
        for (const std::string& name : course.rocks) {
            auto& rock = ComponentOf<engine::Rigidbody>(name + "/Rock");
            EXPECT_FALSE(rock.isKinematic) << name << " was never let go";
            EXPECT_TRUE(rock.useGravity) << name;
        }
        for (const std::string& name : course.strips) {
            EXPECT_TRUE(ComponentOf<engine::BoxCollider>(name).enabled()) << name;
        }
        EXPECT_FALSE(braked) << "a braking strip caught the winning line";
        RestartGame();
    }
}

TEST_F(RidingLineHazardsTest, ARiderWhoComesToTheRoadworksTooSlowlyIsHeldByTheBrakingStrip) {
    // The Vespa braked hard before the pad reaches it at a crawl: the pad's throw is too short to clear the strip.
    levels::BotPlan plan = levels::PlanFor(6);
    plan.brakes.push_back({172.0f, 188.0f});
    auto& bot = engine->AddSubsystem<levels::RidingBot>(*engine, plan, 6, nullptr);
    StartLevel(6, 1);
    const double end = engine->time().unscaledTime() + 25.0;
    while (!(Rider() && Rider()->isBrake) && engine->time().unscaledTime() < end) {
        Step(1);
    }
    ASSERT_TRUE(Rider() && Rider()->isBrake) << "the strip never caught the slow rider";
    // Held on with the throttle open, the scooter stops short of the second gate.
    Simulate(6.0);
    bot.Stop();
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Rider()->isBrake);
    EXPECT_LT(Rider()->body->transform().position().x, 250.0f);
    EXPECT_LT(std::abs(Rider()->body->velocity().x), 1.5f);
}

TEST_F(RidingLineHazardsTest, TheSpringPlateLandsARiderOnTheClifftopFromAnySpeedTheApproachGives) {
    // Braked for longer before the plate (chassis x, metres; past the plate: not at all), the bike reaches it
    // slower: from top speed down to about 15 m/s, below which it falls short of the clifftop.
    const struct {
        float brakeFrom;
        float atMost; // m/s at the plate
    } approaches[] = {{400.0f, 23.0f}, {286.0f, 19.5f}, {280.0f, 16.0f}};
    for (const auto& approach : approaches) {
        SCOPED_TRACE("braking from x " + std::to_string(approach.brakeFrom));
        levels::BotPlan plan = levels::PlanFor(5);
        plan.brakes.push_back({approach.brakeFrom, 292.0f});
        auto& bot = engine->AddSubsystem<levels::RidingBot>(*engine, plan, 5, nullptr);
        StartLevel(5, 0);
        float speedAtPlate = 0.0f;
        const double end = engine->time().unscaledTime() + 30.0;
        while (!Motorcycle_Controller::crash && engine->time().unscaledTime() < end &&
               (!Rider() || Rider()->body->transform().position().x < 380.0f)) {
            Step(1);
            if (Rider() && Rider()->body->transform().position().x < 297.5f) {
                speedAtPlate = Rider()->body->velocity().x;
            }
        }
        Simulate(1.0);
        bot.Stop();
        EXPECT_LE(speedAtPlate, approach.atMost);
        EXPECT_FALSE(Motorcycle_Controller::crash);
        EXPECT_GT(Rider()->body->transform().position().y, 37.5f) << "on the clifftop";
        RestartGame();
    }
}

} // namespace
