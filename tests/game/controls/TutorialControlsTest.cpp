// The tutorial with the player's control options: the gamepad answers the jump prompt, the key hints show
// the keys the player has bound, and a remapped key answers the prompt its action belongs to.

#include "TutorialWorld.h"

#include "engine/ui/Text.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace tutorial_tests {
namespace {

class TutorialControlsTest : public TutorialWorld {
protected:
    // The accelerate prompt comes first and is answered with the on-screen button, so the way to
    // the jump prompt does not depend on the keys a test has bound. The ASSERT leaves only this
    // helper; the calling test carries on after a failure.
    void UpToTheJumpPrompt() {
        StartAfterCountdown();
        EnterZone("AccelerateTrigger");
        Click("RightBt");
        EnterZone("JumpTrigger");
        Step(1);
        ASSERT_EQ(Prompt(), "Press Button to Jump Bike");
    }
    std::string Legend(const std::string& cap) {
        return ComponentOf<engine::ui::Text>("Canvas/KeyHints/Hint2/" + cap + "/Legend").GetText();
    }
};

TEST_F(TutorialControlsTest, TheGamepadsAButtonAnswersTheJumpPromptWhichShowsIt) {
    UpToTheJumpPrompt();
    EXPECT_EQ(Legend("Key jump 0"), "SPACE");
    EXPECT_EQ(Legend("Pad jump"), "A");
    EXPECT_TRUE(Shown("Canvas/KeyHints/Hint2/Or"));
    engine->input().SetGamepadButton(0, true);
    Step(1);
    engine->input().SetGamepadButton(0, false);
    Step(1);
    // Checked after the button is up again: the prompt must stay answered and the game must keep
    // running.
    EXPECT_TRUE(tutorial().IsJumpCheck);
    EXPECT_FALSE(Frozen());
}

TEST_F(TutorialControlsTest, TheHintsShowTheBoundKeysAndABoundKeyAnswersItsPromptWhileTheOldOneDoesNot) {
    // Stored before the tutorial starts. The empty pad list removes the default button, which is
    // what hides both the pad's cap and the "or" before it.
    prefs().SetString(game::prefs::kKeyBindings, R"({"jump": {"keys": ["J"], "pad": []}})");
    UpToTheJumpPrompt();
    EXPECT_EQ(Legend("Key jump 0"), "J");
    EXPECT_FALSE(Shown("Canvas/KeyHints/Hint2/Pad jump")) << "no gamepad button bound";
    EXPECT_FALSE(Shown("Canvas/KeyHints/Hint2/Or")) << "nothing to offer after the keys";
    // The old key is tried while the prompt is still open; once J had answered it, this check
    // could show nothing.
    SetKey(engine::Key::Space, true);
    Step(1);
    SetKey(engine::Key::Space, false);
    Step(1);
    EXPECT_FALSE(tutorial().IsJumpCheck) << "Space jumps no more";
    SetKey(engine::Key::J, true);
    Step(1);
    SetKey(engine::Key::J, false);
    Step(1);
    EXPECT_TRUE(tutorial().IsJumpCheck);
}

TEST_F(TutorialControlsTest, ThePanelThatTeachesTheFlipNamesTheBoundForwardLeanKeys) {
    // Two keys are bound so that the message has to list both, in slot order, after the on-screen
    // button.
    prefs().SetString(game::prefs::kKeyBindings, R"({"leanForward": {"keys": ["L", "RightArrow"]}})");
    StartAfterCountdown();
    // Entering this zone without having flipped is enough to bring up the panel.
    EnterZone("BreakTrigger");
    Step(1);
    ASSERT_TRUE(Shown("Canvas/FlipFailed"));
    EXPECT_EQ(ComponentOf<engine::ui::Text>("Canvas/FlipFailed/Card/Message").GetText(),
              "Hold \u25b6 (or L / \u2192) in the air over the pond until the bike comes round.");
}

}
}
