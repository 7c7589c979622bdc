#include "game/riding/CameraFollow2D.h"

#include "SceneTest.h"
#include "game/riding/Motorcycle_Controller.h"

namespace {

using game::Motorcycle_Controller;

class CrashCameraTest : public testing_support::SceneTest {};

// A crashed rider's hand that sinks through the track must not take the camera into the ground (a frame of
// nothing but grass); while riding the camera follows the target exactly.
TEST_F(CrashCameraTest, AfterACrashTheCameraStaysAboveTheGroundUnderTheRider) {
    LoadScene(1);
    Step(2);
    engine::GameObject* camera = engine->FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<game::CameraFollow2D>();
    ASSERT_NE(follow, nullptr);
    engine::GameObject* player = engine->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const engine::Vector3 start = player->transform().position();

    engine::GameObject& hand = engine->CreateGameObject("SunkHand");
    hand.transform().SetPosition(start + engine::Vector3(0.0f, -8.0f, 0.0f));
    follow->target = &hand;
    Step(1);
    EXPECT_NEAR(camera->transform().position().y, start.y - 8.0f, 1e-3f) << "riding: the target exactly";

    follow->target = player;
    Step(1);
    Motorcycle_Controller::crash = true;
    Step(1); // the controller lets the rider go and follows a hand
    follow->target = &hand;
    Step(2);
    EXPECT_GT(camera->transform().position().y, start.y - 1.0f);
    EXPECT_NEAR(camera->transform().position().x, hand.transform().position().x, 1e-3f);
    Motorcycle_Controller::crash = false;
}

}
