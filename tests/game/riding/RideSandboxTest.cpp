#include "SceneTest.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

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

