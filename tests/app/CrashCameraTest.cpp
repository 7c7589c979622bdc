#include "game/riding/CameraFollow2D.h"

#include "ClassWideState.h"
#include "SceneTest.h"
#include "engine/physics/BoxCollider.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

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

// Level 1 from its second checkpoint: braking on the kicker before the pond drops the bike into the water.
// The camera, which followed the bike down between the pit's walls, must come up to look over the water at
// the crash, not stay along the surface (a frame of nothing but water and green walls).
TEST_F(CrashCameraTest, AfterACrashInWaterTheCameraLooksOverTheSurface) {
    ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(), 1, 0, 2));
    prefs().SetString(game::prefs::kCheckpointTime, "00:00:10");
    LoadScene(1);
    Step(2);
    engine::GameObject& pond = Object("Pond");
    const auto& water = *pond.GetComponent<engine::BoxCollider>();
    const float surface = pond.transform().position().y + water.size.y / 2.0f;
    engine::GameObject* camera = engine->FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);

    SetKey(engine::Key::UpArrow, true);
    for (int frame = 0; frame < 60 * 30 && !Motorcycle_Controller::crash; ++frame) {
        Step(1);
        engine::GameObject* chassis = engine->FindWithTag("body");
        if (chassis && chassis->transform().position().x > 254.0f) {
            SetKey(engine::Key::UpArrow, false);
            SetKey(engine::Key::DownArrow, true);
        }
    }
    SetKey(engine::Key::UpArrow, false);
    SetKey(engine::Key::DownArrow, false);
    ASSERT_TRUE(Motorcycle_Controller::crash) << "the bike never went into the pond";
    Simulate(2.0);
    const engine::Vector3 at = camera->transform().position();
    EXPECT_NEAR(at.x, pond.transform().position().x, 8.0f) << "the crash was not in the pond";
    EXPECT_GT(at.y, surface + 1.0f) << "the camera sinks to the water";
    Motorcycle_Controller::crash = false;
}

}
