// The props' rules at their edges, in the props showcase on real physics: which tag each reacts to, the
// vehicle factor of a velocity push, a sound still playing, a camera zone entered twice, the time scale held
// over every other writer, and deadly contact both as a trigger and as a solid.

#include "HazardScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/hazards/AddForce.h"
#include "game/riding/hazards/AudioEffect.h"
#include "game/riding/hazards/CameraChange.h"
#include "game/riding/hazards/GameOver.h"
#include "game/riding/hazards/StopGame.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;

class PropEdgeCasesTest : public hazards_test::HazardScene {
protected:
    /// A free body tagged `tag`, out of the way above the track, without gravity: what a push does to it
    /// shows in its velocity.
    engine::Collider& Probe(const std::string& tag) {
        engine::GameObject& probe = engine->CreateGameObject("Probe" + tag);
        probe.SetTag(tag);
        // Each apart from the last, so that two never touch.
        probe.transform().SetPosition({-60.0f - 5.0f * static_cast<float>(m_probes++), 30.0f, 0.0f});
        auto* body = probe.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 7.0f;
        auto& collider = *probe.AddComponent<engine::SphereCollider>();
        // Frames of 1/60 s do not all hold a physics step; the collider joins the world at the next one.
        Step(2);
        return collider;
    }
    engine::Vector3 VelocityOf(engine::Collider& probe) { return probe.attachedRigidbody()->velocity(); }
    engine::Collider& RiderBody() { return *engine->FindWithTag("MainBody")->GetComponent<engine::Collider>(); }

private:
    int m_probes = 0;
};

TEST_F(PropEdgeCasesTest, AVelocityPushIsScaledByOneAndAFifthOnTheVespaAndBatManOnly) {
    StartShowcase(false);
    Step(1);
    struct Case {
        int vehicle;
        engine::Vector3 change;
    };
    const Case cases[] = {{0, {10, 20, 5}}, {1, {12, 24, 5}}, {2, {10, 20, 5}}, {3, {12, 24, 5}}, {7, {10, 20, 5}}};
    // A player who owns every vehicle: an unowned one is ridden as the main bike.
    game::DataStore::saveData.isVespaUnLock = true;
    game::DataStore::saveData.isGhostRiderUnlock = true;
    game::DataStore::saveData.isBatmanUnlock = true;
    for (const Case& c : cases) {
        prefs().SetInt(game::prefs::kCurrentVehicle, c.vehicle);
        auto& pad = *Object("ForcePad").GetComponent<game::AddForce>();
        pad.x = 10;
        pad.y = 20;
        pad.z = 5;
        engine::Collider& chassis = Probe("body");
        Step(1);
        pad.OnTriggerEnter(chassis);
        const engine::Vector3 v = VelocityOf(chassis);
        EXPECT_NEAR(v.x, c.change.x, 1e-3f) << "vehicle " << c.vehicle;
        EXPECT_NEAR(v.y, c.change.y, 1e-3f) << "vehicle " << c.vehicle;
        EXPECT_NEAR(v.z, c.change.z, 1e-3f) << "vehicle " << c.vehicle << ": z is never scaled";
        EXPECT_FALSE(Object("ForcePad").GetComponent<engine::BoxCollider>()->enabled());
        Object("ForcePad").GetComponent<engine::BoxCollider>()->SetEnabled(true);
        engine->Destroy(chassis.gameObject());
    }
}

TEST_F(PropEdgeCasesTest, ABikePadIgnoresTheRiderAndARiderPadIgnoresTheBike) {
    StartShowcase(false);
    Step(1);
    auto& bikePad = *Object("ForcePad").GetComponent<game::AddForce>();
    bikePad.OnTriggerEnter(RiderBody());
    EXPECT_TRUE(Object("ForcePad").GetComponent<engine::BoxCollider>()->enabled()) << "the rider's body does nothing";

    auto& riderPad = *Object("BallKick").GetComponent<game::AddForce>();
    engine::Collider& chassis = Probe("body");
    Step(1);
    riderPad.OnTriggerEnter(chassis);
    EXPECT_TRUE(Object("BallKick").GetComponent<engine::BoxCollider>()->enabled()) << "the chassis does nothing";
    Step(2);
    EXPECT_NEAR(glm::length(VelocityOf(chassis)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(ComponentOf<engine::Rigidbody>("Ball").velocity()), 0.0f, 1e-3f);

    // The rider's body pushes the list: the ball, once.
    riderPad.OnTriggerEnter(RiderBody());
    Step(1);
    EXPECT_NEAR(ComponentOf<engine::Rigidbody>("Ball").velocity().x, 900.0f * 0.02f / 3.0f, 0.3f);
    EXPECT_FALSE(Object("BallKick").GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(PropEdgeCasesTest, ASoundStillPlayingNeitherPlaysAgainNorDisarmsAndTheNextEntryAfterItPlays) {
    StartShowcase(false);
    Step(1);
    auto& horn = *Object("HornZone").GetComponent<game::AudioEffect>();
    auto& source = ComponentOf<engine::AudioSource>("HornZone");
    auto& zone = *Object("HornZone").GetComponent<engine::BoxCollider>();
    horn.PlayAudio();
    Step(5);
    ASSERT_TRUE(source.isPlaying());
    const float into = source.time();
    horn.OnTriggerEnter(RiderBody());
    EXPECT_TRUE(zone.enabled()) << "still armed";
    EXPECT_GE(source.time(), into) << "not started over";
    ASSERT_TRUE(SimulateUntil(20.0, [&] { return !source.isPlaying(); }));
    horn.OnTriggerEnter(RiderBody());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(zone.enabled());
}

TEST_F(PropEdgeCasesTest, ACameraZoneEnteredTwiceRemembersTheChangedValueSoLeavingKeepsIt) {
    StartShowcase(false);
    Step(1);
    auto& zone = *Object("CameraZone").GetComponent<game::CameraChange>();
    auto& follow = ComponentOf<game::SmoothFollow>("Main Camera");
    zone.OnTriggerEnter(RiderBody());
    EXPECT_FLOAT_EQ(follow.height, 5.0f);
    EXPECT_FLOAT_EQ(follow.WantedDistance, 17.0f);
    zone.OnTriggerEnter(RiderBody());
    zone.OnTriggerExit(RiderBody());
    EXPECT_FLOAT_EQ(follow.height, 5.0f);
    EXPECT_FLOAT_EQ(follow.WantedDistance, 17.0f);
    // Any other collider leaving changes nothing.
    zone.OnTriggerExit(*Object("Ball").GetComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(follow.height, 5.0f);
}

TEST_F(PropEdgeCasesTest, StopGameHoldsTheTimeScaleOverThePauseButton) {
    StartShowcase(false);
    auto& stop = ComponentOf<game::StopGame>("Sandbox");
    auto& flow = ComponentOf<game::SceneLoad>("Canvas");
    Step(2);
    const double before = engine->time().time();
    Click("PauseBt");
    EXPECT_TRUE(flow.isPause) << "the pause button was pressed";
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.0f) << "keeps running at normal speed";
    Step(10);
    EXPECT_NEAR(engine->time().time() - before, 12.0 / 60.0, 1e-6) << "not one frame frozen";

    stop.isStop = true;
    Step(1);
    const double frozen = engine->time().time();
    // The pause panel's resume button sets the time scale to 1.
    Click("ResumeBt");
    EXPECT_FALSE(flow.isPause);
    Step(10);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_DOUBLE_EQ(engine->time().time(), frozen) << "stays frozen";
}

TEST_F(PropEdgeCasesTest, DieEndsTheRunAsATriggerAndAsASolidAndOnlyOnce) {
    struct Case {
        const char* what;
        bool solid;
        const char* tag;
        bool riderBodyKnown;
        bool crashes;
    };
    const Case cases[] = {{"a deadly volume", false, "Die", true, true},
                          {"a deadly solid", true, "Die", true, true},
                          {"a plain solid", true, "Untagged", true, false},
                          {"parts that know no rider body", true, "Die", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartGame();
        StartShowcase();
        // A slab under the bike, off the track's end; the bike dropped on it wheels first.
        engine::GameObject& slab = engine->CreateGameObject("Slab");
        slab.SetTag(c.tag);
        slab.transform().SetPosition({-80.0f, 0.0f, 0.0f});
        auto* box = slab.AddComponent<engine::BoxCollider>();
        box->size = {8.0f, 1.0f, 5.0f};
        box->isTrigger = !c.solid;
        if (!c.solid) {
            auto& floor = engine->CreateGameObject("Floor");
            floor.transform().SetPosition({-80.0f, -0.3f, 0.0f});
            floor.AddComponent<engine::BoxCollider>()->size = {8.0f, 0.4f, 5.0f};
        }
        if (!c.riderBodyKnown) {
            for (auto* part : engine->FindObjectsOfType<game::GameOver>()) {
                part->BodyTigger = nullptr;
            }
        }
        PlaceVehicle(-80.0f, 1.0f);
        const bool crashed = SimulateUntil(3.0, [] { return Motorcycle_Controller::crash; });
        EXPECT_EQ(crashed, c.crashes);
        if (c.crashes) {
            EXPECT_TRUE(SimulateUntil(2.5, [&] { return PanelShown("Over"); }));
        }
    }
}

TEST_F(PropEdgeCasesTest, TheLauncherFlingsTheChassisUpOnceAndDisarms) {
    StartShowcase(false);
    Step(1);
    engine::Collider& chassis = Probe("body");
    Step(1);
    for (auto* component : engine->FindObjectsOfType<engine::Component>()) {
        if (component->typeName() == "BikeMove") {
            component->OnTriggerEnter(RiderBody());
            EXPECT_TRUE(Object("Launcher").GetComponent<engine::BoxCollider>()->enabled()) << "the rider does nothing";
            component->OnTriggerEnter(chassis);
        }
    }
    Step(2);
    EXPECT_NEAR(VelocityOf(chassis).y, 3300.0f * 0.02f, 0.5f);
    EXPECT_NEAR(VelocityOf(chassis).z, 1300.0f * 0.02f, 0.5f);
    EXPECT_FALSE(Object("Launcher").GetComponent<engine::BoxCollider>()->enabled());
}

}

namespace {

// A braking zone holds the brake as a finger on the brake button does; with no finger to lift, a keyboard
// or gamepad player lets go of it by tapping the brake key, and can ride on.
TEST_F(PropEdgeCasesTest, ABrakingZoneHoldsTheBrakeUntilTheBrakeKeyIsTappedAndLetGo) {
    StartShowcase();
    Motorcycle_Controller& rider = *Rider();
    ASSERT_FALSE(rider.forMobile);
    PlaceVehicle(128.0f, SurfaceBelow(128.0f) + 0.6f);
    ASSERT_TRUE(SimulateUntil(3.0, [&] { return rider.isBrake; })) << "the zone sets the brake";
    PlaceVehicle(140.0f, SurfaceBelow(140.0f) + 0.6f);
    SetKey(engine::Key::UpArrow, true);
    Simulate(1.0);
    EXPECT_TRUE(rider.isBrake) << "the throttle alone does not lift the zone's brake";
    SetKey(engine::Key::DownArrow, true);
    Step(3);
    SetKey(engine::Key::DownArrow, false);
    Step(2);
    EXPECT_FALSE(rider.isBrake);
    const float from = Chassis().position().x;
    Simulate(1.5);
    EXPECT_GT(Chassis().position().x - from, 3.0f) << "the bike rides on";
}

}
