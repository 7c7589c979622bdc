// The spaceship segment of the props showcase, ridden headless: boarding, the wait for the launch button,
// the lift-off with the camera handed to the ship, flight with the up and down controls between the limit
// volumes, the shake at a limit, and the destruction by a space object that ends the run once.

#include "HazardScene.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/hazards/ShipControl.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;
using game::ShipControl;

class ShipSegmentTest : public hazards_test::HazardScene {
protected:
    ShipControl& Ship() { return ComponentOf<ShipControl>("Spaceship"); }
    engine::Vector3 ShipAt() { return Object("Spaceship").transform().position(); }
    bool Shown(const std::string& path) {
        engine::GameObject* object = engine->Find(path);
        return object && object->activeInHierarchy();
    }
    /// From just before the pad, rides into the ship until it takes the vehicle in.
    void Board() {
        PlaceVehicle(322.0f, 0.02f);
        SetKey(engine::Key::UpArrow, true);
        engine::GameObject* player = engine->FindWithTag("Player");
        ASSERT_TRUE(SimulateUntil(10.0, [&] { return player->parent() == &Object("Spaceship"); }));
        SetKey(engine::Key::UpArrow, false);
    }
    /// Boards, waits for the launch button and presses it; returns once steering is on.
    void Launch() {
        Board();
        ASSERT_TRUE(SimulateUntil(2.5, [&] { return Shown("Spaceship/ShipCanvas/StartFlyBt"); }));
        // Laid out at the end of the frame it was shown in.
        Step(1);
        Click("Spaceship/ShipCanvas/StartFlyBt");
        ASSERT_TRUE(SimulateUntil(2.5, [&] { return Ship().isShipControl; }));
        Step(1);
    }
    int Shakes() { return static_cast<int>(engine->FindGameObjectsWithTag("Shake").size()); }
};

TEST_F(ShipSegmentTest, BoardingHidesTheBikeSegmentAndShowsTheLaunchButtonTwoSecondsLater) {
    StartShowcase();
    Board();
    EXPECT_FALSE(Shown("RideControls"));
    EXPECT_FALSE(Shown("HighDeck"));
    EXPECT_TRUE(Chassis().isKinematic) << "the vehicle rides in the ship";
    EXPECT_FALSE(Shown("Spaceship/ShipCanvas/StartFlyBt"));
    Simulate(1.9);
    EXPECT_FALSE(Shown("Spaceship/ShipCanvas/StartFlyBt"));
    Simulate(0.2);
    ASSERT_TRUE(Shown("Spaceship/ShipCanvas/StartFlyBt"));

    // Boarding again while the button shows starts no second wait.
    Ship().OnTriggerEnter(*engine->FindWithTag("MainBody")->GetComponent<engine::Collider>());
    Object("Spaceship/ShipCanvas/StartFlyBt").SetActive(false);
    Simulate(2.5);
    EXPECT_FALSE(Shown("Spaceship/ShipCanvas/StartFlyBt"));
}

TEST_F(ShipSegmentTest, TheLaunchLiftsTheShipHandsTheCameraToItsTargetAndThenGivesSteering) {
    StartShowcase();
    Board();
    ASSERT_TRUE(SimulateUntil(2.5, [&] { return Shown("Spaceship/ShipCanvas/StartFlyBt"); }));
    Step(1);
    const float chassisOverShip = Chassis().transform().position().y - ShipAt().y;
    Click("Spaceship/ShipCanvas/StartFlyBt");
    EXPECT_FALSE(Shown("Spaceship/ShipCanvas/StartFlyBt"));
    auto& follow = ComponentOf<game::SmoothFollow>("Main Camera");
    EXPECT_EQ(follow.target.get(), &Object("Spaceship/Target"));
    EXPECT_FLOAT_EQ(follow.heightDamping, 14.0f);
    EXPECT_FLOAT_EQ(follow.WantedDistance, 28.0f);
    EXPECT_TRUE(follow.isShip);
    EXPECT_TRUE(Shown("Spaceship/FlameL"));
    EXPECT_TRUE(Shown("Spaceship/FlameR"));
    EXPECT_FALSE(Ship().isShipControl);
    ASSERT_TRUE(SimulateUntil(2.2, [&] { return Ship().isShipControl; }));
    EXPECT_TRUE(Shown("Spaceship/ShipCanvas/FlyControls"));
    EXPECT_NEAR(ShipAt().x, 336.0f, 0.15f);
    EXPECT_NEAR(ShipAt().y, 14.0f, 0.01f);
    EXPECT_NEAR(Chassis().transform().position().y - ShipAt().y, chassisOverShip, 0.02f) << "the vehicle came along";
    EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(ShipSegmentTest, TheJumpKeyPressesTheLaunchButtonOnlyWhileItShows) {
    StartShowcase();
    Board();
    // Held from before the button shows: no press, however long it stays held.
    SetKey(engine::Key::Space, true);
    ASSERT_TRUE(SimulateUntil(2.5, [&] { return Shown("Spaceship/ShipCanvas/StartFlyBt"); }));
    Simulate(0.5);
    EXPECT_TRUE(Shown("Spaceship/ShipCanvas/StartFlyBt"));
    EXPECT_FALSE(Shown("Spaceship/FlameL"));
    SetKey(engine::Key::Space, false);
    Simulate(0.1);
    SetKey(engine::Key::Space, true);
    Simulate(0.1);
    EXPECT_FALSE(Shown("Spaceship/ShipCanvas/StartFlyBt"));
    EXPECT_TRUE(Shown("Spaceship/FlameL"));
    ASSERT_TRUE(SimulateUntil(2.2, [&] { return Ship().isShipControl; }));
    EXPECT_NEAR(ShipAt().y, 14.0f, 0.2f);
}

TEST_F(ShipSegmentTest, UpAndDownSteerBetweenTheLimitsWhileTheShipFliesOn) {
    StartShowcase();
    Launch();
    auto& animator = ComponentOf<engine::Animator>("Spaceship");
    // Forward on its own at 6 m/s.
    engine::Vector3 from = ShipAt();
    Simulate(1.0);
    EXPECT_NEAR(ShipAt().x - from.x, 6.0f, 0.13f);
    EXPECT_NEAR(ShipAt().y, from.y, 1e-4f);

    // Up: climbing at 6 m/s and tilting up, until the upper limit stops it; forward motion goes on.
    Press("UpBt");
    from = ShipAt();
    Simulate(0.5);
    EXPECT_NEAR(ShipAt().y - from.y, 3.0f, 0.13f);
    EXPECT_TRUE(animator.IsInState("Climb"));
    int most = 0;
    bool shook = false;
    ASSERT_TRUE(SimulateUntil(3.0, [&] { return Ship().isUpStop; }));
    const float top = ShipAt().y;
    from = ShipAt();
    SimulateUntil(1.0, [&] {
        most = std::max(most, Shakes());
        shook = shook || Shakes() > 0;
        return false;
    });
    EXPECT_NEAR(ShipAt().y, top, 1e-4f) << "no climbing inside the upper limit";
    EXPECT_GT(ShipAt().x - from.x, 5.8f);
    EXPECT_FALSE(animator.IsInState("Climb")) << "\"Up\" is not fired inside the limit";
    EXPECT_TRUE(shook) << "touching the limit shakes";
    EXPECT_EQ(most, 1) << "one shake at a time";
    Release("UpBt");

    // Down: out of the upper limit, whose flag clears, so up works again.
    Press("DownBt");
    ASSERT_TRUE(SimulateUntil(2.0, [&] { return !Ship().isUpStop; }));
    Simulate(0.5);
    Release("DownBt");
    EXPECT_LT(ShipAt().y, top - 3.0f);
    from = ShipAt();
    Press("UpBt");
    Simulate(0.3);
    EXPECT_GT(ShipAt().y, from.y + 1.5f) << "steering up works again";

    // Both at once: both are fired and the height stays.
    Press("DownBt");
    from = ShipAt();
    Simulate(0.5);
    EXPECT_NEAR(ShipAt().y, from.y, 1e-4f);
    Release("UpBt");
    Release("DownBt");

    // The keys steer too.
    from = ShipAt();
    SetKey(engine::Key::S, true);
    Simulate(0.5);
    SetKey(engine::Key::S, false);
    EXPECT_NEAR(ShipAt().y - from.y, -3.0f, 0.13f);
    from = ShipAt();
    SetKey(engine::Key::UpArrow, true);
    Simulate(0.5);
    SetKey(engine::Key::UpArrow, false);
    EXPECT_NEAR(ShipAt().y - from.y, 3.0f, 0.13f);
    EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(ShipSegmentTest, TheShipClimbsAndDivesOnTheKeysThePlayerBoundToThrottleAndBrake) {
    StartShowcase();
    Launch();
    prefs().SetString(game::prefs::kKeyBindings, R"({"accelerate": {"keys": ["I"]}, "brake": {"keys": ["K"]}})");
    engine::Vector3 from = ShipAt();
    SetKey(engine::Key::UpArrow, true);
    Simulate(0.3);
    SetKey(engine::Key::UpArrow, false);
    EXPECT_NEAR(ShipAt().y, from.y, 1e-4f) << "Up is no longer the throttle's";
    SetKey(engine::Key::I, true);
    Simulate(0.3);
    SetKey(engine::Key::I, false);
    EXPECT_GT(ShipAt().y - from.y, 1.5f);
    from = ShipAt();
    SetKey(engine::Key::K, true);
    Simulate(0.3);
    SetKey(engine::Key::K, false);
    EXPECT_LT(ShipAt().y - from.y, -1.5f);
}

TEST_F(ShipSegmentTest, ASpaceObjectBlowsTheShipUpAndEndsTheRunOnce) {
    StartShowcase();
    Launch();
    // Up into the first asteroid's lane, at (400, 19).
    Press("UpBt");
    ASSERT_TRUE(SimulateUntil(15.0, [&] { return Shown("Spaceship/Explosion"); })) << "flew past it";
    Release("UpBt");
    EXPECT_FALSE(Shown("Spaceship/FlameL"));
    EXPECT_FALSE(Shown("Spaceship/FlameR"));
    EXPECT_FALSE(ComponentOf<engine::MeshRenderer>("Spaceship/Hull/Belly").enabled()) << "the ship is gone";
    EXPECT_TRUE(Chassis().gameObject().GetComponentInChildren<engine::MeshRenderer>()->enabled()) << "the vehicle is not";
    EXPECT_EQ(Object("Main Camera").parent(), nullptr);
    EXPECT_EQ(ComponentOf<game::SmoothFollow>("Main Camera").target.get(), nullptr) << "the view stays there";
    EXPECT_FALSE(Motorcycle_Controller::crash);

    Simulate(1.05);
    EXPECT_EQ(engine->FindWithTag("Player")->parent(), nullptr) << "the rider falls out";
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_TRUE(SimulateUntil(2.5, [&] { return PanelShown("Over"); }));
    EXPECT_TRUE(SimulateUntil(2.5, [&] { return engine->Find("Spaceship") == nullptr; })) << "removed 5 s after";
}

// The mended flight speed: the same distance at every frame rate.
TEST(ShipFlightTest, TheShipCoversTheSameDistanceAt30And60And144FramesPerSecond) {
    float covered[3] = {};
    const double rates[3] = {30.0, 60.0, 144.0};
    for (int i = 0; i < 3; ++i) {
        struct Run : hazards_test::HazardScene {
            void TestBody() override {}
            float Fly(double fps) {
                StartShowcase();
                PlaceVehicle(322.0f, 0.02f);
                SetKey(engine::Key::UpArrow, true);
                engine::GameObject* player = engine->FindWithTag("Player");
                SimulateUntil(10.0, [&] { return player->parent() != nullptr; });
                SetKey(engine::Key::UpArrow, false);
                Simulate(2.2);
                Click("Spaceship/ShipCanvas/StartFlyBt");
                auto& ship = ComponentOf<ShipControl>("Spaceship");
                SimulateUntil(2.5, [&] { return ship.isShipControl; });
                const float x0 = Object("Spaceship").transform().position().x;
                const double t0 = engine->time().time();
                while (engine->time().time() - t0 < 3.0 - 1e-9) {
                    engine->Tick(1.0 / fps);
                }
                return Object("Spaceship").transform().position().x - x0;
            }
        } run;
        covered[i] = run.Fly(rates[i]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(covered[i], 18.0f, 0.13f) << rates[i] << " fps";
    }
}

}
