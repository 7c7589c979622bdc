/*
 * Runs the two follow cameras frame by frame in a headless engine with a bare bike and camera
 * object. A test adds a follow component, usually points it at the bike, and reads the camera's
 * transform after some frames. The crash flag is static and outlives the engine, so the fixture
 * clears it before and after each test.
 */
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/SmoothFollow.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        engine::EngineConfig config;
        config.dataDir = dir.path();
        config.headless = true;
        world = std::make_unique<engine::Engine>(config);
        bike = &world->CreateGameObject("Bike");
        camera = &world->CreateGameObject("Main Camera");
        game::Motorcycle_Controller::crash = false;
    }
    ~FollowCameraTest() override { game::Motorcycle_Controller::crash = false; }

    // Declared before the engine, so the directory is destroyed after the engine that uses it.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    engine::GameObject* bike;
    engine::GameObject* camera;
};

TEST_F(FollowCameraTest, DistanceCreepsPerFrameFasterForTheShip) {
    auto* follow = camera->AddComponent<game::SmoothFollow>();
    follow->target = bike;
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(follow->WantedDistance, 10.0f);
    follow->WantedDistance = 28.0f;
    follow->isShip = true;
    // From 10 to 28 in 360 frames is 0.05 a frame, so frame 359 is still short. Without the ship
    // the pace is 0.01: 50 frames take 28 to 27.5.
    world->RunFrames(359);
    EXPECT_LT(follow->distance, 28.0f);
    world->RunFrames(1);
    EXPECT_NEAR(follow->distance, 28.0f, 0.01f);
    follow->isShip = false;
    follow->WantedDistance = 27.0f;
    world->RunFrames(50);
    EXPECT_NEAR(follow->distance, 27.5f, 0.02f);
}

TEST_F(FollowCameraTest, PlacesTheCameraBehindAndAboveAndHoldsTheHeadingAfterACrash) {
    auto* follow = camera->AddComponent<game::SmoothFollow>();
    follow->target = bike;
    bike->transform().SetPosition({3, 1, 0});
    // 600 frames let the smoothing settle 5 above and 10 behind the bike: y = 1 + 5, z = 0 - 10.
    world->RunFrames(600);
    const engine::Vector3 p = camera->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 6.0f, 1e-2f);
    EXPECT_NEAR(p.z, -10.0f, 1e-2f);
    // Looking at the target: +z of the camera points at the bike.
    const engine::Vector3 toBike = glm::normalize(bike->transform().position() - p);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), toBike), 1.0f, 1e-4f);

    game::Motorcycle_Controller::crash = true;
    const float heading = camera->transform().eulerAngles().y;
    bike->transform().SetEulerAngles({0, 90, 0});
    bike->transform().SetPosition({10, 4, 0});
    world->RunFrames(300);
    // The bike has turned by 90 degrees, yet the camera keeps its old heading while its height
    // still follows: 4 + 5 = 9.
    EXPECT_NEAR(camera->transform().eulerAngles().y, heading, 1e-2f);
    EXPECT_NEAR(camera->transform().position().y, 9.0f, 1e-2f);
}

TEST_F(FollowCameraTest, WithoutATargetTheCameraStays) {
    camera->transform().SetPosition({1, 2, 3});
    camera->AddComponent<game::SmoothFollow>();
    camera->AddComponent<game::CameraFollow2D>();
    world->RunFrames(10);
    EXPECT_EQ(camera->transform().position(), engine::Vector3(1, 2, 3));
}

TEST_F(FollowCameraTest, TwoDimensionalFollowKeepsTheCamerasDepth) {
    camera->transform().SetPosition({0, 0, -12});
    auto* follow = camera->AddComponent<game::CameraFollow2D>();
    follow->target = bike;
    bike->transform().SetPosition({5, 2, 1});
    world->RunFrames(1);
    // One frame gives an exact match in x and y, so this follow does no smoothing; z stays at the
    // camera's own -12, not the bike's 1.
    EXPECT_EQ(camera->transform().position(), engine::Vector3(5, 2, -12));
}

}
