// The hazards and props of the later courses, ridden headless on the real level scenes by the scripted
// rider: the side-view camera pulls back inside a camera zone and comes back after it, the mine lift carries
// the vehicle up the quarry face and hands it back, moving pieces are in place before the rider gets there,
// and the party lights flash.

#include "CoursePlan.h"
#include "RidingBot.h"
#include "ClassWideState.h"
#include "SceneTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/hazards/CameraChange.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;

// StartRide comes first in each test, because it loads the level and sets the m_bot that Finish
// later stops. Between the two, RideUntil advances the game a frame at a time while the bot
// steers, and the tests look at the scene whenever its condition holds.
class CourseHazardsTest : public testing_support::SceneTest {
protected:
    /// Level `level` from its start, ridden by the scripted rider on `vehicle` (owned, tutorial done).
    void StartRide(int level, int vehicle) {
        ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(true), level, vehicle));
        // The bot is added before the level loads, so it is in place from the scene's first frame.
        // The fixture keeps only a pointer to it.
        m_bot = &engine->AddSubsystem<levels::RidingBot>(*engine, levels::PlanFor(level), level, nullptr);
        LoadScene(level);
        Step(2);
    }
    /// Rides on until `until` holds, the run ends or `seconds` pass; true when `until` held.
    bool RideUntil(const std::function<bool()>& until, double seconds = 60.0) {
        // The limit counts unscaled time, so a change of the game's time scale does not stretch
        // the wait.
        const double end = engine->time().unscaledTime() + seconds;
        while (engine->time().unscaledTime() < end) {
            // Nothing more can happen once the run is over, so the wait ends early. The condition
            // is still asked one last time, since it may have come true in the same frame as the
            // finish or the crash.
            if (game::BodyTrigger::finish || Motorcycle_Controller::crash) {
                return until();
            }
            if (until()) {
                return true;
            }
            Step(1);
        }
        return false;
    }
    engine::GameObject& Player() { return *engine->FindWithTag("Player"); }
    // Looks the vehicle up afresh on each call, so it stays right after another ride has loaded a
    // new scene.
    engine::Vector3 Chassis() {
        return Player().GetComponent<Motorcycle_Controller>()->body->transform().position();
    }
    engine::Vector3 Camera() { return engine->FindWithTag("MainCamera")->transform().position(); }
    // The condition never holds, so the ride goes on to the finish, a crash or the 60 s default
    // limit. Running out of time shows up as `finish` being false.
    void Finish() {
        RideUntil([] { return false; });
        m_bot->Stop();
        EXPECT_FALSE(Motorcycle_Controller::crash) << "at x " << Chassis().x;
        EXPECT_TRUE(game::BodyTrigger::finish);
    }

private:
    levels::RidingBot* m_bot = nullptr;
};

TEST_F(CourseHazardsTest, InsideACameraZoneTheSideViewPullsBackAndComesBackAfter) {
    struct Case {
        int level, vehicle;
    };
    for (const Case c : {Case{8, 0}, Case{9, 1}, Case{10, 2}, Case{11, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartRide(c.level, c.vehicle);
        auto& zone = ComponentOf<game::CameraChange>("CameraZone");
        const auto* box = zone.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The zone's origin is taken as its near edge, and its width is the box size times the
        // world scale: an origin at 100 with size 20 and scale 2 ends at 140.
        const float from = zone.transform().position().x;
        const float to = from + box->size.x * zone.transform().lossyScale().x;
        // Both baselines are taken at the start, before the zone can move the camera. Height is
        // kept relative to the chassis because the ground rises and falls along the course.
        const float riding = Camera().z;
        const float above = Camera().y - Chassis().y;
        // 8 m before the far edge is still inside the zone, but late enough for the camera to have
        // settled.
        ASSERT_TRUE(RideUntil([&] { return Chassis().x > to - 8.0f; })) << "never got through the zone";
        EXPECT_NEAR(Camera().z, Chassis().z - zone.DistanceNew, 1.0f) << "pulled back to the zone's distance";
        // Half of heightNew is enough, so the check proves a clear rise without pinning the exact
        // height.
        EXPECT_GT(Camera().y - Chassis().y, above + 0.5f * zone.heightNew) << "and up";
        ASSERT_TRUE(RideUntil([&] { return Chassis().x > to + 60.0f; }));
        EXPECT_NEAR(Camera().z, riding, 0.5f) << "back where it rode before the zone";
        Finish();
        // The finished ride leaves `finish` set, and RideUntil gives up at once while it is, so
        // the next case needs a restarted game.
        RestartGame();
    }
}

TEST_F(CourseHazardsTest, TheMineLiftCarriesTheVehicleUpTheQuarryFaceAndHandsItBack) {
    StartRide(10, 2);
    engine::GameObject& lift = Object("MineLift");
    // Kept as a number before boarding, because the lift moves; the last height check reads the
    // lift's position again to get its raised height.
    const float floor = lift.transform().position().y;
    ASSERT_TRUE(RideUntil([&] { return !Motorcycle_Controller::isControllable; })) << "never boarded";
    // IsChildOf also accepts a deeper descendant, so the vehicle may hang under a part of the lift
    // rather than the lift itself.
    EXPECT_TRUE(Player().IsChildOf(lift));
    float highest = Chassis().y;
    // The condition doubles as a sampler: it records the chassis height every frame until control
    // comes back, so the peak is caught even if the vehicle has dropped a little by then.
    ASSERT_TRUE(RideUntil([&] {
        highest = std::max(highest, Chassis().y);
        return Motorcycle_Controller::isControllable;
    }, 10.0)) << "never handed back";
    EXPECT_EQ(Player().parent(), nullptr);
    EXPECT_GT(highest, floor + 8.0f) << "rose to the upper bench";
    ASSERT_TRUE(RideUntil([&] { return Chassis().x > 215.0f; }, 10.0));
    EXPECT_NEAR(Chassis().y, lift.transform().position().y + 0.65f, 0.15f) << "rode off onto the bench";
    Finish();
}

TEST_F(CourseHazardsTest, MovingPiecesAreInPlaceBeforeTheFastestVehicleGetsThere) {
    struct Case {
        int level;
        std::string piece;
        /// World x of the piece's near side, metres.
        float at;
        /// Where the piece must be by the time the chassis is 3 m from it, world metres.
        std::function<bool(const engine::Vector3&)> inPlace;
    };
    // The plate must be within 5 cm of z 0. The door must be above y 6.5: at y 7 the test gives
    // 4.5 and passes, at 6.4 it gives 3.9 and fails.
    const Case cases[] = {
        {10, "SlidingPlate/Box", 297.9f, [](const engine::Vector3& p) { return std::abs(p.z) < 0.05f; }},
        {11, "TempleDoor/Box", 299.4f, [](const engine::Vector3& p) { return p.y - 2.5f > 4.0f; }},
    };
    for (const Case& c : cases) {
        // Every vehicle rides, so the test need not know which one arrives first.
        for (int vehicle = 0; vehicle < 4; ++vehicle) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " vehicle " + std::to_string(vehicle));
            StartRide(c.level, vehicle);
            engine::GameObject& piece = Object(c.piece);
            // For the plate at 297.9 this holds once the chassis is past 294.9.
            ASSERT_TRUE(RideUntil([&] { return Chassis().x > c.at - 3.0f; }));
            EXPECT_TRUE(c.inPlace(piece.transform().position())) << "at x " << Chassis().x;
            Finish();
            RestartGame();
        }
    }
}

TEST_F(CourseHazardsTest, ThePartyLightsOverTheDunesFinishFlashNewColours) {
    StartRide(8, 0);
    // Eight samples of three lights give 24 colours, and the set drops exact repeats. Asking for
    // 12 leaves room for chance matches but fails if the lights stand still.
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < 8; ++i) {
        Simulate(0.5);
        for (const char* name : {"PartyLight1", "PartyLight2", "PartyLight3"}) {
            const engine::Color c = ComponentOf<engine::Light>(name).color;
            colours.insert({c.r, c.g, c.b});
        }
    }
    EXPECT_GE(colours.size(), 12u);
    Finish();
}

TEST_F(CourseHazardsTest, TheDunesRideUnderANightSkyThatLeavesWithTheLevel) {
    auto& renderer = *engine->GetSubsystem<engine::Renderer>();
    // `day` and `ambient` are copies, taken before the level changes the settings. `night` below
    // is a reference to the live settings, so it shows the map's sky once scene 17 has loaded.
    const engine::SkySettings day = renderer.settings().sky;
    const engine::Color ambient = renderer.settings().ambientSky;
    StartRide(8, 0);
    const engine::SkySettings& night = renderer.settings().sky;
    EXPECT_LT(night.zenith.r + night.zenith.g + night.zenith.b, 0.1f) << "a dark zenith";
    EXPECT_LT(renderer.settings().ambientSky.b, ambient.b);
    LoadScene(17);
    Step(2);
    EXPECT_EQ(renderer.settings().sky.zenith, day.zenith) << "the map has its own sky back";
    EXPECT_EQ(renderer.settings().sky.sunSize, day.sunSize);
    EXPECT_EQ(renderer.settings().ambientSky, ambient);
}

} // namespace
