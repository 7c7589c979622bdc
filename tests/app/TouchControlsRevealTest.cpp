/*
 * Plays a level first with a mouse press and then with a finger, watching the opacity of the
 * riding buttons and whether the key legend can be found. The finger's press must both reveal the
 * buttons and reach the motorcycle controller. A second scene is then loaded to show that the
 * reveal outlives the scene it happened in.
 */
#include "game/run/TouchControlsReveal.h"

#include "SceneTest.h"
#include "engine/ui/Canvas.h"
#include "game/riding/Motorcycle_Controller.h"

namespace {

class TouchControlsRevealTest : public testing_support::SceneTest {
protected:
    // A button without a CanvasGroup gives -1, which matches neither hidden (0) nor shown (1), so
    // it can't pass either check.
    float ButtonAlpha(const char* name) {
        auto* group = Object(std::string("RideControls/") + name).GetComponent<engine::ui::CanvasGroup>();
        return group ? group->alpha : -1.0f;
    }
    bool LegendShown() { return engine->Find("RideControls/KeyLegend") != nullptr; }
};

TEST_F(TouchControlsRevealTest, DesktopShowsTheKeyLegendUntilAFingerTouchesThenTheButtonsForTheRestOfTheGame) {
    LoadScene(1);
    Step(2);
    for (const char* button : {"LeftBt", "RightBt", "BrakeBt", "AccelerateBt", "BikeJump"}) {
        EXPECT_EQ(ButtonAlpha(button), 0.0f) << button;
    }
    EXPECT_TRUE(LegendShown());

    // The mouse is no finger.
    engine->input().TouchDown(engine::Input::kMouseFingerId, {640.0f, 360.0f});
    Step(1);
    engine->input().TouchUp(engine::Input::kMouseFingerId, {640.0f, 360.0f});
    Step(1);
    EXPECT_EQ(ButtonAlpha("AccelerateBt"), 0.0f);
    EXPECT_TRUE(LegendShown());

    // The first finger lands on a hidden button: it shows the buttons and still presses that one.
    Press("AccelerateBt");
    Step(1);
    engine::GameObject* player = engine->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* controller = player->GetComponentInChildren<game::Motorcycle_Controller>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isAccelerate);
    Release("AccelerateBt");
    Step(1);
    EXPECT_EQ(ButtonAlpha("AccelerateBt"), 1.0f);
    EXPECT_FALSE(LegendShown());

    LoadScene(2);
    Step(2);
    EXPECT_EQ(ButtonAlpha("LeftBt"), 1.0f) << "a later scene shows them at once";
    EXPECT_FALSE(LegendShown());
}

}
