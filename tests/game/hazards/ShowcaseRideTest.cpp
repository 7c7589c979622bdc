// Rides through the props showcase on real physics, as a player would: each prop reacts as the rider
// passes it, once; the carrier takes the vehicle up and along and hands it back where the scene says.

#include "HazardScene.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "game/riding/SmoothFollow.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;

class ShowcaseRideTest : public hazards_test::HazardScene {
protected:
    float X() { return Chassis().transform().position().x; }
    /// Full throttle until the chassis passes x; false on a crash or when it never gets there.
    bool RideTo(float x, double seconds = 20.0) {
        SetKey(engine::Key::UpArrow, true);
        const bool reached = SimulateUntil(seconds, [&] { return X() >= x || Motorcycle_Controller::crash; });
        return reached && !Motorcycle_Controller::crash;
    }
    bool Armed(const std::string& path) { return ComponentOf<engine::BoxCollider>(path).enabled(); }
    engine::Vector3 At(const std::string& path) { return Object(path).transform().position(); }
    std::vector<std::string> Complaints() const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level != engine::LogLevel::Info) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    /// Rides from the start, stopped by the braking zone, then creeps onto the carrier until it takes over.
    void RideOntoTheCarrier() {
        ASSERT_TRUE(RideTo(128.0f));
        SetKey(engine::Key::UpArrow, false);
        ASSERT_TRUE(SimulateUntil(10.0, [&] { return Chassis().velocity().x < 0.3f; }));
        Click("BrakeBt");
        ASSERT_FALSE(Rider()->isBrake) << "lifting the brake button lets the brake go";
        // Slowly, as a lift wants to be boarded.
        ASSERT_TRUE(SimulateUntil(30.0, [&] {
            SetKey(engine::Key::UpArrow, Chassis().velocity().x < 2.5f);
            return !Motorcycle_Controller::isControllable;
        }));
        SetKey(engine::Key::UpArrow, false);
    }
};

TEST_F(ShowcaseRideTest, TheShowcaseLoadsCleanWithOneOfEachProp) {
    log.Clear();
    StartShowcase(false);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    const std::string props[] = {"AddForce", "AudioEffect", "BikeBreak", "BikeControl", "BikeMove", "BoxMove",
                                 "CameraChange", "ChAnim", "EnableButton", "GameOver", "NewPos", "ParentPlayer",
                                 "ParticleOn", "PointLightAnim", "RigidBodySet", "RockFall", "ShipControl",
                                 "ShipDestroy", "StopGame", "CarrierMove"};
    std::set<std::string> found;
    for (auto* component : engine->FindObjectsOfType<engine::Component>(true)) {
        found.insert(component->typeName());
    }
    for (const std::string& prop : props) {
        EXPECT_TRUE(found.count(prop)) << prop << " is not in the showcase";
    }
}

TEST_F(ShowcaseRideTest, EachPropReactsOnceAsTheRiderPasses) {
    StartShowcase();
    auto& follow = ComponentOf<game::SmoothFollow>("Main Camera");
    const std::size_t burstsBefore = Object("ParticleBurst").childCount();
    const engine::Vector3 rockStart = At("RockFall/Rock");
    const engine::Vector3 boxStart = At("PushBox/Box");

    ASSERT_TRUE(RideTo(22.0f));
    EXPECT_EQ(Object("ParticleBurst").childCount(), burstsBefore + 1) << "one confetti burst under the arch";
    EXPECT_FALSE(Armed("ParticleBurst"));

    ASSERT_TRUE(RideTo(42.0f));
    EXPECT_TRUE(ComponentOf<engine::AudioSource>("HornZone").isPlaying());
    EXPECT_FALSE(Armed("HornZone"));

    ASSERT_TRUE(RideTo(62.0f));
    EXPECT_FLOAT_EQ(follow.height, 5.0f) << "inside the camera zone";
    EXPECT_FLOAT_EQ(follow.WantedDistance, 17.0f);
    ASSERT_TRUE(RideTo(80.0f));
    EXPECT_FLOAT_EQ(follow.height, 2.5f) << "left the camera zone";
    EXPECT_FLOAT_EQ(follow.WantedDistance, 11.0f);

    ASSERT_TRUE(RideTo(93.0f));
    auto& rock = ComponentOf<engine::Rigidbody>("RockFall/Rock");
    EXPECT_FALSE(rock.isKinematic);
    EXPECT_TRUE(rock.useGravity);

    ASSERT_TRUE(RideTo(105.0f));
    EXPECT_TRUE(ComponentOf<engine::Animator>("PushBox").enabled()) << "the box starts moving";
    EXPECT_FALSE(ComponentOf<engine::Animator>("Beacon").enabled());

    // The force pad throws the bike up: the chassis gains about 7 m/s upwards in one step.
    ASSERT_TRUE(RideTo(114.0f));
    float climb = 0.0f;
    SimulateUntil(1.0, [&] {
        climb = std::max(climb, Chassis().velocity().y);
        return X() > 118.0f;
    });
    EXPECT_GT(climb, 5.0f);
    EXPECT_FALSE(Armed("ForcePad"));

    // From the braking zone on, the brake is held and the bike comes to a stop with the throttle still open
    // (and then, the brake still held, backs away slowly as a held brake does).
    ASSERT_TRUE(RideTo(129.0f));
    EXPECT_TRUE(Rider()->isBrake);
    EXPECT_TRUE(SimulateUntil(10.0, [&] { return Chassis().velocity().x < 0.3f; })) << "still rolling";
    const float stoppedAt = X();
    Simulate(1.0);
    EXPECT_LT(X(), stoppedAt + 0.3f);
    EXPECT_GT(Chassis().velocity().x, -2.6f);
    // The player lets go of the brake and rides on past the ball's kick and the flag's raise.
    Rider()->BrakePress(false);
    ASSERT_TRUE(RideTo(168.0f));
    SetKey(engine::Key::UpArrow, false);

    EXPECT_LT(At("RockFall/Rock").y, rockStart.y - 5.0f) << "the rock fell";
    EXPECT_NEAR(At("PushBox/Box").x, boxStart.x + 16.0f, 0.01f) << "the box slid its way";
    EXPECT_TRUE(ComponentOf<engine::Animator>("Beacon").enabled()) << "the box's animation lit the beacon";
    for (const char* crate : {"Crate0", "Crate1", "Crate2"}) {
        EXPECT_TRUE(ComponentOf<engine::Rigidbody>(crate).useGravity) << crate;
        EXPECT_LT(At(crate).y, 1.0f) << crate << " dropped onto the shelf";
    }
    EXPECT_GT(At("Ball").x, 153.0f) << "the ball was kicked off";
    auto& glow = ComponentOf<engine::Animator>("Ball");
    EXPECT_TRUE(SimulateUntil(20.0, [&] { return !glow.enabled(); })) << "the ball's glow ends once it is at rest";
    EXPECT_TRUE(ComponentOf<engine::Rigidbody>("Ball").IsSleeping());
    const engine::Vector3 flag = At("Flag");
    EXPECT_NEAR(flag.y, 4.0f, 0.01f);
    EXPECT_NEAR(Object("Flag").transform().eulerAngles().z, 15.0f, 0.1f);
    EXPECT_NEAR(Object("Flag").transform().localScale().x, 1.4f, 0.01f);
    EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(ShowcaseRideTest, ThePartyLightFlashesANewColourEveryHalfSecond) {
    StartShowcase(false);
    auto& light = ComponentOf<engine::Light>("PartyLight");
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < 6; ++i) {
        Simulate(0.5);
        colours.insert({light.color.r, light.color.g, light.color.b});
        for (float c : {light.color.r, light.color.g, light.color.b}) {
            const float steps = c * 255.0f;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "a whole number of 255ths";
            EXPECT_LE(std::round(steps), 254.0f);
        }
        EXPECT_FLOAT_EQ(light.color.a, 1.0f);
    }
    EXPECT_GE(colours.size(), 5u);
}

TEST_F(ShowcaseRideTest, TheCarrierTakesTheVehicleUpAndAlongAndHandsItBackWhereTheSceneSays) {
    StartShowcase();
    RideOntoTheCarrier();
    engine::GameObject& player = *engine->FindWithTag("Player");
    using C = engine::RigidbodyConstraints;
    EXPECT_EQ(player.parent(), &Object("Carrier/Boarding"));
    EXPECT_EQ(Chassis().constraints, C::FreezePositionX | C::FreezePositionZ);
    EXPECT_FALSE(Armed("Carrier/Boarding")) << "each carrier acts once";

    // Carried: the chassis keeps its height over the platform, without sinking or shaking.
    engine::GameObject& platform = Object("Carrier");
    float lowest = 1e9f, highest = -1e9f, tilt = 0.0f;
    SimulateUntil(8.0, [&] {
        const float over = Chassis().transform().position().y - platform.transform().position().y;
        if (platform.transform().position().x > 209.0f) {
            lowest = std::min(lowest, over);
            highest = std::max(highest, over);
        }
        const float z = Chassis().transform().eulerAngles().z;
        tilt = std::max(tilt, std::min(z, 360.0f - z));
        return Motorcycle_Controller::isControllable;
    });
    EXPECT_GT(lowest, 0.4f) << "fell through the platform";
    EXPECT_LT(highest - lowest, 0.03f) << "jittered while carried";
    EXPECT_LT(tilt, 10.0f);

    // Handed back at the release post, on the high deck.
    ASSERT_TRUE(Motorcycle_Controller::isControllable);
    EXPECT_EQ(player.parent(), nullptr);
    EXPECT_EQ(Chassis().constraints, C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY);
    EXPECT_NEAR(X(), At("CarrierRelease").x, 0.6f);
    ASSERT_TRUE(RideTo(235.0f, 10.0));
    EXPECT_NEAR(Chassis().transform().position().y, 6.0f + 0.62f, 0.1f) << "rode off onto the deck";
}

}
