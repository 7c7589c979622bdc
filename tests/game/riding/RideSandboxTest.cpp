#include "SceneTest.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/PrefKeys.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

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
        game::GameManage::Flips = 0;
        LoadScene(kSandbox);
        Step(1);
        controller = engine->FindWithTag("Player")->GetComponent<Motorcycle_Controller>();
        ASSERT_NE(controller, nullptr);
        if (vehicle) {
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
        double releaseAt = -1.0;
        for (int frame = 0; frame < 60 * 4; ++frame) {
            const float z = ChassisAngle();
            const double now = engine->time().unscaledTime();
            if (releaseAt < 0.0 && controller->flips().armed() && z > releaseAngle) {
                releaseAt = now + lateBy;
            }
            if (releaseAt >= 0.0 && now >= releaseAt) {
                SetKey(engine::Key::LeftArrow, false);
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
        EXPECT_GT(Chassis().x, 80.0f) << vehicle;
        EXPECT_FALSE(Motorcycle_Controller::crash) << vehicle;
    }
}

TEST_F(RideSandboxTest, TheSameInputGivesTheSameRideBitForBit) {
    FlipOffTheBigJump(250, 0.1);
    const engine::Vector3 first = Chassis();
    StartSandbox();
    FlipOffTheBigJump(250, 0.1);
    const engine::Vector3 second = Chassis();
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

TEST_F(RideSandboxTest, LeaningOverOnFlatGroundCrashesAndLetsTheRiderGo) {
    SetKey(engine::Key::LeftArrow, true);
    SetKey(engine::Key::UpArrow, true);
    Simulate(4.0);
    ASSERT_TRUE(Motorcycle_Controller::crash);
    Step(2);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_EQ(controller->hips, nullptr);
    EXPECT_EQ(Object("Bike/Rider/HandL").GetComponent<engine::HingeJoint>(), nullptr) << "the grip is gone";
    auto& follow = ComponentOf<game::CameraFollow2D>("Main Camera");
    EXPECT_EQ(follow.target, &Object("Bike/Rider/HandL"));
}

TEST_F(RideSandboxTest, JumpOncePerHalfSecondAndNeverBeforeTheStart) {
    const float restY = Chassis().y;
    controller->BikeJumpFn();
    controller->BikeJumpFn();
    EXPECT_TRUE(controller->isJump);
    Simulate(0.25);
    const float peak = Chassis().y;
    EXPECT_GT(peak, restY + 0.1f);
    Simulate(0.5);
    EXPECT_FALSE(controller->isJump);

    Motorcycle_Controller::GameStart = false;
    controller->BikeJumpFn();
    EXPECT_FALSE(controller->isJump);
    Motorcycle_Controller::GameStart = true;
}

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

TEST_F(RideSandboxTest, JumpForceByVehicleAndNoneForAnUnknownOne) {
    const float table[][2] = {{0, 4000}, {1, 5000}, {2, 4200}, {3, 5000}, {4, 0}, {-1, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(Motorcycle_Controller::JumpForce(static_cast<int>(row[0])), row[1]) << row[0];
    }
    prefs().SetInt(game::prefs::kCurrentVehicle, 7);
    const float restY = Chassis().y;
    controller->BikeJumpFn();
    Simulate(0.25);
    EXPECT_LT(Chassis().y, restY + 0.05f) << "no force";
    EXPECT_TRUE(controller->isJump) << "the lockout still applies";
}

TEST_F(RideSandboxTest, BrakeLocksTheRearWheelAndReversesOnlyAfterHalfASecond) {
    SetKey(engine::Key::DownArrow, true);
    Simulate(0.3);
    EXPECT_TRUE(controller->brake);
    EXPECT_TRUE(controller->rearWheel->freezeRotation());
    Simulate(0.4);
    // Past 0.5 s each frame unlocks the wheel for the reverse torque; the next step locks it again.
    EXPECT_GE(controller->totalDownTime, 0.5f);
    EXPECT_FALSE(controller->rearWheel->freezeRotation());
    SetKey(engine::Key::DownArrow, false);
    Step(2);
    EXPECT_FALSE(controller->rearWheel->freezeRotation());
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
    const int steps = static_cast<int>(std::lround((engine->time().fixedTime() - before) / 0.02));
    ASSERT_GT(steps, 0);
    const float t = 2.0f * 0.02f;
    engine::Vector3 expected = target;
    for (int i = 0; i < steps; ++i) {
        expected += (controller->leanBackwardTargetPosition - expected) * t;
        expected += (controller->leanForwardTargetPosition - expected) * t;
    }
    EXPECT_NEAR(controller->hips->targetPosition.x, expected.x, 1e-5f);
    // In the air, lean back wins: the chassis turns nose up.
    controller->BikeJumpFn();
    Simulate(0.4);
    EXPECT_GT(ChassisAngle(), 5.0f);
    EXPECT_LT(ChassisAngle(), 180.0f);
}

TEST_F(RideSandboxTest, AfterACrashTheLayersCollideAgainAnd2DKeepsThePlane) {
    auto* physics = engine->GetSubsystem<engine::PhysicsWorld>();
    const int motorcycle = engine->scenes().LayerFromName("Motorcycle");
    const int ragdoll = engine->scenes().LayerFromName("Ragdoll");
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(motorcycle, ragdoll));
    Motorcycle_Controller::crash = true;
    Step(1);
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(motorcycle, ragdoll));
    EXPECT_EQ(controller->body->constraints, static_cast<engine::RigidbodyConstraints>(56)) << "is2D keeps them";
}

TEST_F(RideSandboxTest, AVehicleSpawnedAfterACrashStartsControllable) {
    Motorcycle_Controller::crash = true;
    Step(1);
    ASSERT_FALSE(Motorcycle_Controller::isControllable);
    engine->Instantiate(engine->prefabs().Load("prefabs/vehicles/bike.json"), {3, 0.02f, 0}, engine::Quaternion(1, 0, 0, 0));
    Step(1);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
}

TEST_F(RideSandboxTest, FlipsAward50StarsAndTwoQuickOnesEndAt100More) {
    auto& manager = ComponentOf<game::GameManage>("Canvas");
    game::GameManage::Stars = 0;
    manager.updateStars(50);
    Simulate(0.3);
    manager.updateStars(50);
    Simulate(1.0);
    EXPECT_EQ(game::GameManage::Stars, 100);
}

}
