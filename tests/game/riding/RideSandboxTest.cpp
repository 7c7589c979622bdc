/*
 * Rides real vehicles through the sandbox scene with simulated keys and buttons, and checks flips,
 * crashes, jumps, braking, leaning and star awards. StartSandbox rebuilds the game and finds the
 * vehicle's controller; the ride helpers then hold keys and step frames until a place or a time is
 * reached. Crash, GameStart, Flips and Stars are static, so they outlast a scene: a test that
 * changes GameStart puts it back, and counters are zeroed before they are judged.
 */
#include "SceneTest.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "engine/ui/Text.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kSandbox = 21;
/// x of the big jump's lip, metres.
constexpr float kBigJumpLip = 54.5f;

using game::Motorcycle_Controller;

class RideSandboxTest : public testing_support::SceneTest {
protected:
    void SetUp() override { StartSandbox(); }
    /// The sandbox with one vehicle template in place of the main bike.
    void StartSandbox(const char* vehicle = nullptr) {
        RestartGame();
        // The flip count is static, so a ride earlier in the same test would otherwise be added to
        // the next one.
        game::GameManage::Flips = 0;
        LoadScene(kSandbox);
        Step(1);
        controller = engine->FindWithTag("Player")->GetComponent<Motorcycle_Controller>();
        ASSERT_NE(controller, nullptr);
        if (vehicle) {
            // The controller found above belongs to the bike destroyed here, so the pointer has to
            // be taken again from the spawned vehicle, after a frame in which it can start.
            engine->Destroy(controller->gameObject());
            engine::GameObject* spawned = engine->Instantiate(engine->prefabs().Load(vehicle), {0, 0.02f, 0},
                                                              engine::Quaternion(1, 0, 0, 0));
            ASSERT_NE(spawned, nullptr);
            Step(1);
            controller = spawned->GetComponent<Motorcycle_Controller>();
        }
    }
    engine::Vector3 Chassis() const { return controller->body->transform().position(); }
    float ChassisAngle() const { return controller->body->transform().eulerAngles().z; }

    // Holds the throttle until the chassis reaches x and returns with the key still down. The 30 s
    // limit on the engine clock ends the loop for a vehicle that gets stuck, so a caller must
    // check the position itself.
    void RideTo(float x) {
        SetKey(engine::Key::UpArrow, true);
        while (Chassis().x < x && engine->time().unscaledTime() < 30.0) {
            Step(1);
        }
    }

    // The way a player flips: lean back off the lip until nearly round (`releaseAngle`, reacting `lateBy`
    // seconds late), then lean forward while the front is high, throttle held throughout.
    void FlipOffTheBigJump(float releaseAngle, double lateBy) {
        RideTo(kBigJumpLip);
        SetKey(engine::Key::LeftArrow, true);
        // Negative means the release has not been decided yet; after that it holds the moment to
        // let go.
        double releaseAt = -1.0;
        // Runs all 240 frames even after the flip is complete, so the landing and any crash on it
        // fall within the ride.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            const float z = ChassisAngle();
            const double now = engine->time().unscaledTime();
            // The armed check is needed because a slight nose-down wobble reads as about 359
            // degrees, which is above any release angle used here. With 250 and 0.1, the first
            // armed frame past 250 sets the release 0.1 s ahead, and lean back stays held until
            // then.
            if (releaseAt < 0.0 && controller->flips().armed() && z > releaseAngle) {
                releaseAt = now + lateBy;
            }
            if (releaseAt >= 0.0 && now >= releaseAt) {
                SetKey(engine::Key::LeftArrow, false);
                // Decided anew each frame: lean forward is held while the nose is between 15 and
                // 180 degrees up, and let go near level or nose down (say 350), where more of it
                // would tip the bike over its front wheel.
                SetKey(engine::Key::D, z > 15.0f && z < 180.0f);
            }
            Step(1);
        }
    }

    Motorcycle_Controller* controller = nullptr;
};

TEST_F(RideSandboxTest, AFlipOffTheBigJumpLandsWhateverThePlayersTiming) {
    struct Case {
        float releaseAngle;
        double lateBy;
    };
    const Case cases[] = {{240, 0.0}, {250, 0.1}, {270, 0.0}, {280, 0.2}, {300, 0.3}};
    for (const Case& c : cases) {
        // A new game per timing gives each ride the same start and a flip count of zero, so
        // exactly 1 can be expected.
        StartSandbox();
        FlipOffTheBigJump(c.releaseAngle, c.lateBy);
        EXPECT_EQ(game::GameManage::Flips, 1) << c.releaseAngle << " " << c.lateBy;
        EXPECT_FALSE(Motorcycle_Controller::crash) << c.releaseAngle << " " << c.lateBy;
    }
}

TEST_F(RideSandboxTest, EveryVehicleRidesTheHillsAndClearsTheGap) {
    for (const char* vehicle : {"prefabs/vehicles/bike.json", "prefabs/vehicles/vespa.json",
                                "prefabs/vehicles/ghostrider.json", "prefabs/vehicles/batman.json"}) {
        StartSandbox(vehicle);
        RideTo(80.0f);
        // RideTo also returns when its time runs out, so this is what tells a vehicle that got
        // across from one that stuck.
        EXPECT_GT(Chassis().x, 80.0f) << vehicle;
        EXPECT_FALSE(Motorcycle_Controller::crash) << vehicle;
    }
}

TEST_F(RideSandboxTest, TheSameInputGivesTheSameRideBitForBit) {
    FlipOffTheBigJump(250, 0.1);
    // A copy by value, since the restart below replaces the chassis it was read from.
    const engine::Vector3 first = Chassis();
    StartSandbox();
    FlipOffTheBigJump(250, 0.1);
    const engine::Vector3 second = Chassis();
    // Compares the bytes, with no tolerance: a difference in the last bit of one coordinate fails
    // the test.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

TEST_F(RideSandboxTest, LeaningOverOnFlatGroundCrashesAndLetsTheRiderGo) {
    SetKey(engine::Key::LeftArrow, true);
    SetKey(engine::Key::UpArrow, true);
    Simulate(4.0);
    ASSERT_TRUE(Motorcycle_Controller::crash);
    // The flag is raised first; these frames give the controller time to react by taking control
    // away, dropping the hips joint and releasing the grip.
    Step(2);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_EQ(controller->hips, nullptr);
    EXPECT_EQ(Object("Bike/Rider/HandL").GetComponent<engine::HingeJoint>(), nullptr) << "the grip is gone";
    auto& follow = ComponentOf<game::CameraFollow2D>("Main Camera");
    // After the crash the camera follows the rider's left hand, not the bike.
    EXPECT_EQ(follow.target, &Object("Bike/Rider/HandL"));
}

TEST_F(RideSandboxTest, JumpOncePerHalfSecondAndNeverBeforeTheStart) {
    const float restY = Chassis().y;
    controller->BikeJumpFn();
    controller->BikeJumpFn();
    // isJump doubles as the lockout: it is set by the jump and is clear again by 0.75 s (0.25 +
    // 0.5).
    EXPECT_TRUE(controller->isJump);
    Simulate(0.25);
    const float peak = Chassis().y;
    EXPECT_GT(peak, restY + 0.1f);
    Simulate(0.5);
    EXPECT_FALSE(controller->isJump);

    Motorcycle_Controller::GameStart = false;
    controller->BikeJumpFn();
    EXPECT_FALSE(controller->isJump);
    // Static, so it would stay false for whatever runs next.
    Motorcycle_Controller::GameStart = true;
}

// Press leaves a button down until its Release, so two can be held together; letting go of one
// must not clear the other's command.
TEST_F(RideSandboxTest, TouchButtonsHoldWithTwoThumbs) {
    Press("AccelerateBt");
    Press("LeftBt");
    EXPECT_TRUE(controller->isAccelerate);
    EXPECT_TRUE(controller->isLeft);
    Simulate(1.0);
    EXPECT_GT(Chassis().x, 1.0f);
    Release("LeftBt");
    EXPECT_FALSE(controller->isLeft);
    EXPECT_TRUE(controller->isAccelerate);
    Release("AccelerateBt");
    EXPECT_FALSE(controller->isAccelerate);
}

}


namespace {

TEST_F(RideSandboxTest, JumpForceByVehicleAndTheMainBikesForAnUnknownStoredOne) {
    // The same bike jumps by the force of the vehicle the player chose: the scooter and the heavy bike
    // hardest, then GhostRider, then the main bike; a stored number that is no vehicle is ridden as the main
    // bike, so it jumps like one.
    struct Case {
        int vehicle;
        float rise;
    };
    Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 0}};
    for (Case& c : cases) {
        StartSandbox();
        // A player who owns every vehicle.
        game::DataStore::saveData.isVespaUnLock = true;
        game::DataStore::saveData.isGhostRiderUnlock = true;
        game::DataStore::saveData.isBatmanUnlock = true;
        // Written after the scene has started and with no frame before the jump, so the force
        // cannot come from a value cached at the start.
        prefs().SetInt(game::prefs::kCurrentVehicle, c.vehicle);
        const float restY = Chassis().y;
        controller->BikeJumpFn();
        EXPECT_TRUE(controller->isJump) << "the lockout applies whatever the number";
        float peak = restY;
        // Stronger jumps peak later, so the highest point over 30 frames is kept instead of the
        // height at one fixed moment.
        for (int frame = 0; frame < 30; ++frame) {
            Step(1);
            peak = std::max(peak, Chassis().y);
        }
        c.rise = peak - restY;
    }
    EXPECT_GT(cases[0].rise, 0.1f);
    EXPECT_GT(cases[2].rise, cases[0].rise);
    EXPECT_GT(cases[1].rise, cases[2].rise);
    EXPECT_NEAR(cases[3].rise, cases[1].rise, 1e-4f);
    EXPECT_NEAR(cases[4].rise, cases[0].rise, 1e-4f) << "the main bike's force";
}

TEST_F(RideSandboxTest, TheRightArrowLeansAndNeverShovesTheBike) {
    // Before the start and during the run, tapped again and again.
    for (bool live : {false, true}) {
        StartSandbox();
        Motorcycle_Controller::GameStart = live;
        // One frame down and one frame up makes ten separate key presses, so a push given per
        // press would add up and show in the speed.
        for (int tap = 0; tap < 10; ++tap) {
            SetKey(engine::Key::RightArrow, true);
            Step(1);
            SetKey(engine::Key::RightArrow, false);
            Step(1);
        }
        EXPECT_LT(std::abs(controller->body->velocity().x), 0.5f) << (live ? "live" : "before GO");
        Motorcycle_Controller::GameStart = true;
    }
}

TEST_F(RideSandboxTest, BrakeLocksTheRearWheelAndReversesOnlyAfterHalfASecond) {
    Simulate(1.0); // settled from the spawn
    const float from = Chassis().x;
    SetKey(engine::Key::DownArrow, true);
    // 0.3 s is under the half-second hold, so the brake must be on and reversing must not have
    // begun.
    Simulate(0.3);
    EXPECT_TRUE(controller->brake);
    EXPECT_TRUE(controller->rearWheel->freezeRotation());
    EXPECT_NEAR(Chassis().x, from, 0.01f) << "braking at rest holds the bike";
    Simulate(2.0);
    EXPECT_GE(controller->totalDownTime, 0.5f);
    EXPECT_LT(Chassis().x, from - 1.0f) << "held on at rest, it reverses";
    SetKey(engine::Key::DownArrow, false);
    Step(2);
    EXPECT_FALSE(controller->rearWheel->freezeRotation());
    // Exactly zero, so the next hold has to last the full half second again before it reverses.
    EXPECT_EQ(controller->totalDownTime, 0.0f);
}

TEST_F(RideSandboxTest, BothLeanButtonsMoveTheHipsBackThenForwardAndLeanBackWins) {
    Press("LeftBt");
    Press("RightBt");
    EXPECT_TRUE(controller->left && controller->right);
    const engine::Vector3 target = controller->hips->targetPosition;
    // Towards the back pose, then from there towards the forward pose, each by leanSpeed × physics step.
    const double before = engine->time().fixedTime();
    Step(3);
    // Three frames need not hold three physics steps, so the steps are counted from the fixed
    // clock; rounding absorbs a quotient such as 1.9999.
    const int steps = static_cast<int>(std::lround((engine->time().fixedTime() - before) / 0.02));
    ASSERT_GT(steps, 0);
    const float t = 2.0f * 0.02f;
    engine::Vector3 expected = target;
    // The order within a step matters. From 0, with the back pose at -1, the forward pose at 1 and
    // t = 0.04, back gives -0.04 and forward then gives 0.0016; the other way round it would end
    // at -0.0016.
    for (int i = 0; i < steps; ++i) {
        expected += (controller->leanBackwardTargetPosition - expected) * t;
        expected += (controller->leanForwardTargetPosition - expected) * t;
    }
    EXPECT_NEAR(controller->hips->targetPosition.x, expected.x, 1e-5f);
    // In the air, lean back wins: the chassis turns nose up.
    controller->BikeJumpFn();
    Simulate(0.4);
    EXPECT_GT(ChassisAngle(), 5.0f);
    // The upper bound rules out nose down, which reads as an angle near 360 and would pass the
    // check above.
    EXPECT_LT(ChassisAngle(), 180.0f);
}

TEST_F(RideSandboxTest, AfterACrashTheLayersCollideAgainAnd2DKeepsThePlane) {
    auto* physics = engine->GetSubsystem<engine::PhysicsWorld>();
    const int motorcycle = engine->scenes().LayerFromName("Motorcycle");
    const int ragdoll = engine->scenes().LayerFromName("Ragdoll");
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(motorcycle, ragdoll));
    // Raising the flag by hand tests the controller's reaction alone, without the forces of a real
    // fall.
    Motorcycle_Controller::crash = true;
    Step(1);
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(motorcycle, ragdoll));
    EXPECT_EQ(controller->body->constraints, static_cast<engine::RigidbodyConstraints>(56)) << "is2D keeps them";
}

TEST_F(RideSandboxTest, AVehicleSpawnedAfterACrashStartsControllable) {
    Motorcycle_Controller::crash = true;
    Step(1);
    ASSERT_FALSE(Motorcycle_Controller::isControllable);
    // The crash and control flags are static and shared by all vehicles, so a new one has to clear
    // them when it starts or it would begin as a wreck.
    engine->Instantiate(engine->prefabs().Load("prefabs/vehicles/bike.json"), {3, 0.02f, 0}, engine::Quaternion(1, 0, 0, 0));
    Step(1);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
}

TEST_F(RideSandboxTest, ARealFlipAwards50StarsAndTwoQuickAwardsEndAt100More) {
    auto& manager = ComponentOf<game::GameManage>("Canvas");
    game::GameManage::Stars = 0;
    FlipOffTheBigJump(270, 0.0);
    ASSERT_FALSE(Motorcycle_Controller::crash);
    EXPECT_EQ(game::GameManage::Flips, 1);
    EXPECT_EQ(manager.Flip->text, "1");
    Simulate(1.0);
    EXPECT_EQ(game::GameManage::Stars, 50);

    manager.updateStars(50);
    // The second award comes 0.3 s after the first, and neither may swallow the other: 50 + 50 +
    // 50 = 150.
    Simulate(0.3);
    manager.updateStars(50);
    Simulate(1.0);
    EXPECT_EQ(game::GameManage::Stars, 150);
}

}
