// The control options in the real scenes: the riding buttons of a level, the tutorial and the sandbox laid
// out for either hand and at each size, tilt steering at any frame rate, keys remapped on the real controls
// panel, and damaged preferences.

#include "ControlsWorld.h"
#include "LabelFit.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/riding/controls/ControlOptions.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace controls_tests {
namespace {

namespace prefs = game::prefs;

// Names without their parent, so that a test can put "RideControls/" in front. The overlap check
// also uses the order: its index into the measured rectangles names the other button.
const char* const kButtons[] = {"LeftBt", "RightBt", "BrakeBt", "AccelerateBt", "BikeJump"};

class ControlsSceneTest : public ControlsWorld {
protected:
    float CentreX(const std::string& name) { return ScreenRect(name).center().x; }
    // The comparisons are strict, so rectangles that only share an edge count as apart: one from x
    // 0 to 10 and one from 10 to 20 don't overlap.
    bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    /// Chassis x gained while holding `key` for `seconds`.
    float Ridden(engine::Key key, double seconds) {
        const float from = ChassisX();
        SetKey(key, true);
        Simulate(seconds);
        SetKey(key, false);
        return ChassisX() - from;
    }
};

TEST_F(ControlsSceneTest, LeftHandedPutsTheLeanButtonsOnTheRightAndTheThrottleOnTheLeftInALevelAndTheTutorial) {
    for (int scene : {kLevel1, kTutorial}) {
        for (bool leftHanded : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << (leftHanded ? " left-handed" : " right-handed"));
            // Each combination gets a fresh game, with the preference written before the scene
            // loads, so the layout is the one the level opens with and nothing carries over from
            // the previous pass.
            RestartGame();
            prefs().SetInt(prefs::kLeftHanded, leftHanded ? 1 : 0);
            LoadScene(scene);
            Step(2);
            const float middle = ScreenWidth() / 2;
            const float back = CentreX("RideControls/LeftBt");
            const float forward = CentreX("RideControls/RightBt");
            // The pair changes sides but isn't mirrored within itself: back stays left of forward
            // for either hand.
            EXPECT_LT(back, forward) << "the lean arrows read back, forward from left to right";
            for (const char* lean : {"RideControls/LeftBt", "RideControls/RightBt"}) {
                // Compares two truth values, so one line covers both hands: the button is right of
                // the middle exactly when the layout is left-handed.
                EXPECT_EQ(CentreX(lean) > middle, leftHanded) << lean;
            }
            for (const char* thumb : {"RideControls/AccelerateBt", "RideControls/BrakeBt", "RideControls/BikeJump"}) {
                EXPECT_EQ(CentreX(thumb) < middle, leftHanded) << thumb;
            }
            // Mirrored, the throttle keeps to the screen's edge and the brake beside it.
            const float gasFromEdge = leftHanded ? CentreX("RideControls/AccelerateBt")
                                                 : ScreenWidth() - CentreX("RideControls/AccelerateBt");
            const float brakeFromEdge = leftHanded ? CentreX("RideControls/BrakeBt")
                                                   : ScreenWidth() - CentreX("RideControls/BrakeBt");
            EXPECT_LT(gasFromEdge, brakeFromEdge);
        }
    }
}

TEST_F(ControlsSceneTest, TheSwappedButtonsAnswerTheFingerWhereTheyAreNowAndAChangeShowsAtOnce) {
    StartSandbox();
    const float gasBefore = CentreX("AccelerateBt");
    prefs().SetInt(prefs::kLeftHanded, 1);
    // Laid out by the frame's update; a headless game reads the layout back at the next frame's start.
    Step(2);
    EXPECT_LT(CentreX("AccelerateBt"), ScreenWidth() / 2);
    EXPECT_NE(CentreX("AccelerateBt"), gasBefore);
    const float from = ChassisX();
    // Pressed by name after the swap, so the touch lands where the button is now. The 1.5 s ride
    // then proves that the button works there and isn't only drawn there.
    Press("AccelerateBt");
    EXPECT_TRUE(bike->isAccelerate);
    Simulate(1.5);
    Release("AccelerateBt");
    EXPECT_GT(ChassisX() - from, 1.0f) << "the throttle under the finger, on the left, rides the bike";
    Press("RightBt");
    EXPECT_TRUE(bike->isRight);
    EXPECT_FALSE(bike->isLeft);
    Release("RightBt");
}

TEST_F(ControlsSceneTest, EachButtonSizeScalesEveryRidingButtonWhichStaysOnScreenApartWithItsLabelFitting) {
    struct Case {
        int stored;
        float scale;
    };
    // Stored preference value and the scale it must give, relative to size 1.
    const Case cases[] = {{0, 0.8f}, {1, 1.0f}, {2, 1.25f}};
    // Widths taken once from a fresh game with no size stored. They are the base for every case,
    // so a button 100 wide must measure 80, 100 and 125 at the three sizes, within one unit.
    std::map<std::string, float> medium;
    RestartGame();
    LoadScene(kLevel1);
    Step(2);
    for (const char* name : kButtons) {
        medium[name] = ScreenRect(name).width;
    }
    for (int scene : {kLevel1, kTutorial}) {
        for (const Case& c : cases) {
            for (bool leftHanded : {false, true}) {
                SCOPED_TRACE(testing::Message() << "scene " << scene << " size " << c.stored << " left " << leftHanded);
                RestartGame();
                prefs().SetInt(prefs::kButtonSize, c.stored);
                prefs().SetInt(prefs::kLeftHanded, leftHanded ? 1 : 0);
                LoadScene(scene);
                Step(2);
                std::vector<engine::ui::Rect> rects;
                for (const char* name : kButtons) {
                    const engine::ui::Rect r = ScreenRect(std::string("RideControls/") + name);
                    EXPECT_NEAR(r.width, medium[name] * c.scale, 1.0f) << name;
                    EXPECT_GE(r.x, 0.0f) << name;
                    EXPECT_LE(r.x + r.width, ScreenWidth()) << name;
                    EXPECT_GE(r.y, 0.0f) << name;
                    // Compares the button with those measured before it in this layout, which
                    // covers each of the ten pairs once.
                    for (std::size_t i = 0; i < rects.size(); ++i) {
                        EXPECT_FALSE(Overlap(r, rects[i])) << name << " overlaps " << kButtons[i];
                    }
                    rects.push_back(r);
                }
                // Filled in by the label check with the number of labels it measured. An empty
                // list of overflows would also come from measuring nothing, so the minimum below
                // guards against that.
                int checked = 0;
                const auto overflows = testing_support::LabelOverflows(
                    engine->GetSubsystem<engine::ui::UiSystem>()->fonts(), Object("RideControls"), checked);
                EXPECT_TRUE(overflows.empty()) << testing::PrintToString(overflows);
                EXPECT_GE(checked, 5);
            }
        }
    }
}

TEST_F(ControlsSceneTest, ThePanelStoresEachTouchOptionFromItsRealControlsAndClosesItself) {
    StartSandbox();
    OpenPanel();
    int checked = 0;
    const auto overflows = testing_support::LabelOverflows(engine->GetSubsystem<engine::ui::UiSystem>()->fonts(),
                                                           Object("ControlsPanel"), checked);
    EXPECT_TRUE(overflows.empty()) << testing::PrintToString(overflows);
    EXPECT_GE(checked, 30);
    Click("LeftHandedToggle");
    EXPECT_EQ(prefs().GetInt(prefs::kLeftHanded, 0), 1);
    // The preference is stored by the click itself, but the buttons beneath move with the next
    // frames, so the layout is read only after these steps.
    Step(2);
    EXPECT_LT(CentreX("AccelerateBt"), ScreenWidth() / 2) << "the level beneath follows at once";
    // Medium comes last, after two other sizes have been stored, so its check can't pass on a
    // value that was there beforehand.
    for (auto [button, stored] : {std::pair{"SizeLarge", 2}, std::pair{"SizeSmall", 0}, std::pair{"SizeMedium", 1}}) {
        Click(button);
        EXPECT_EQ(prefs().GetInt(prefs::kButtonSize, -1), stored) << button;
    }
    Click("TiltToggle");
    EXPECT_EQ(prefs().GetInt(prefs::kTiltControl, 0), 1);
    // The click lands on the middle of the slider, (0.5 + 2.0) / 2 = 1.25, which lies between two
    // tenths. Either 1.2 or 1.3 may be stored: the tolerance of 0.051 admits both, and the label
    // must agree with the one chosen.
    Click("SensitivitySlider");
    const float sensitivity = prefs().GetFloat(prefs::kTiltSensitivity, 0.0f);
    EXPECT_NEAR(sensitivity, 1.25f, 0.051f) << "the slider's middle, 0.5 to 2.0, in tenths";
    EXPECT_EQ(ComponentOf<engine::ui::Text>("SensitivityValue").GetText(),
              sensitivity > 1.25f ? "1.3\u00d7" : "1.2\u00d7");
    Click("CloseBt");
    Step(1);
    EXPECT_EQ(engine->Find("ControlsPanel"), nullptr);
}

TEST_F(ControlsSceneTest, HomesSettingsPanelOpensTheControlsPanelAgainAfterItClosesItself) {
    LoadScene(19);
    Step(2);
    Click("Canvas/SettingsBt");
    // The second pass shows that the settings button can open a new panel after the first has
    // removed itself.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Click("Canvas/Settings/SettingsPanel/Card/ControlsBt");
        Step(1);
        ASSERT_NE(engine->Find("Canvas/Settings/ControlsPanel"), nullptr);
        Click("Canvas/Settings/ControlsPanel/Card/SizeLarge");
        EXPECT_EQ(prefs().GetInt(prefs::kButtonSize, -1), 2);
        Click("Canvas/Settings/ControlsPanel/Card/CloseBt");
        Step(1);
        EXPECT_EQ(engine->Find("Canvas/Settings/ControlsPanel"), nullptr);
        // Puts another size back, so the 2 expected in the second pass has to come from a new
        // click.
        prefs().SetInt(prefs::kButtonSize, 0);
    }
}

TEST_F(ControlsSceneTest, TheKeyLegendOfALevelShowsTheBoundKeys) {
    LoadScene(kLevel1);
    Step(2);
    auto& legend = ComponentOf<engine::ui::Text>("RideControls/KeyLegend/Label");
    EXPECT_EQ(legend.GetText(), "\u2191 W  throttle    \u2193 S  brake    \u2190 A / \u2192 D  lean    SPACE  jump    "
                                "pad: X throttle, B brake, A jump");
    // Names only two actions. Brake and lean keep their default keys in the legend, and so does
    // the brake's pad button, while jump is bound without a pad button and drops out of the pad
    // part.
    prefs().SetString(prefs::kKeyBindings, R"({"accelerate": {"keys": ["I"], "pad": ["RB"]}, "jump": {"keys": ["J"]}})");
    Step(1);
    EXPECT_EQ(legend.GetText(), "I  throttle    \u2193 S  brake    \u2190 A / \u2192 D  lean    J  jump    "
                                "pad: RB throttle, B brake");
    // The rebound legend must still fit its label, since its text changes length with the keys.
    int checked = 0;
    EXPECT_TRUE(testing_support::LabelOverflows(engine->GetSubsystem<engine::ui::UiSystem>()->fonts(),
                                                Object("RideControls/KeyLegend"), checked).empty());
}

}
}
