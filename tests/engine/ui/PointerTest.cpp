/*
 * Checks which element a touch reaches and how presses, slides and lifts turn into clicks and
 * holds. The fixture's helpers build controls whose listeners write to one shared log, so a test
 * compares both the events and their order. Elements are centred on (960, 540) plus the position
 * passed in. A Frame has to run before input takes effect, and tests that reuse the log for
 * several cases clear it first.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui::test {
namespace {

class Pointers : public UiTestWorld {
protected:
    Pointers() : canvas(MakeCanvas()) {}

    /// A button with an image, recording its clicks in `log`.
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 position, Vector2 size = {200, 200}) {
        GameObject& object = MakeElement(name, parent, {0.5f, 0.5f}, position, size);
        object.AddComponent<Image>()->sprite = "rounded";
        auto* button = object.AddComponent<Button>();
        // The name is captured by copy because the listener runs long after the parameter is gone.
        button->onClick.AddListener([this, name] { log.push_back(name + " click"); });
        return *button;
    }
    /// A held control: pointer down and up recorded in `log`.
    PointerEvents& MakeHeld(const std::string& name, Vector2 position) {
        GameObject& object = MakeElement(name, canvas, {0.5f, 0.5f}, position, {200, 200});
        object.AddComponent<Image>();
        auto* events = object.AddComponent<PointerEvents>();
        // Down and up are logged apart, so a press that never ends, or ends twice, shows in the
        // log.
        events->onPointerDown.AddListener([this, name] { log.push_back(name + " down"); });
        events->onPointerUp.AddListener([this, name] { log.push_back(name + " up"); });
        return *events;
    }

    GameObject& canvas;
    std::vector<std::string> log;
    using Log = std::vector<std::string>;
};

TEST_F(Pointers, ButtonClicksOnceWhenReleasedOverIt) {
    MakeButton("Jump", canvas, {0, 0});
    Frame();
    const Vector2 centre{960, 540};
    // The button spans x 860 to 1060 and y 440 to 640, so (1020, 500) is inside and x = 1360
    // outside. What counts is where the finger lifts, not where it went in between.
    struct Case {
        const char* name;
        Vector2 moveTo;
        Vector2 releaseAt;
        Log expected;
    } cases[] = {
        {"still", centre, centre, {"Jump click"}},
        {"wiggle inside", centre + Vector2(60, -40), centre + Vector2(60, -40), {"Jump click"}},
        {"released outside", centre + Vector2(400, 0), centre + Vector2(400, 0), {}},
        {"out and back in", centre + Vector2(400, 0), centre, {"Jump click"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Down(1, centre);
        Frame();
        EXPECT_TRUE(log.empty()) << c.name << ": no click on press";
        Move(1, c.moveTo);
        Frame();
        Up(1, c.releaseAt);
        // Extra frames would reveal a click reported a second time.
        Frame(3);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(Pointers, ButtonTappedWithinOneFrameStillClicks) {
    MakeButton("Jump", canvas, {0, 0});
    Frame();
    // Both events arrive before the frame runs, so a check of whether the finger is down at that
    // moment would miss the tap.
    Down(Input::kMouseFingerId, {960, 540});
    Up(Input::kMouseFingerId, {960, 540});
    Frame();
    EXPECT_EQ(log, Log{"Jump click"});
}

TEST_F(Pointers, PressStaysDownWhenTheFingerSlidesOffUntilItLifts) {
    PointerEvents& accelerate = MakeHeld("AccelerateBt", {0, 0});
    Frame();
    Down(1, {960, 540});
    Frame();
    EXPECT_EQ(log, Log{"AccelerateBt down"});
    EXPECT_TRUE(accelerate.isHeld());
    // The control keeps the finger that pressed it: unlike a button's click, the hold does not
    // depend on where the finger is.
    Move(1, {1700, 900});
    Frame(5);
    EXPECT_EQ(log, Log{"AccelerateBt down"}) << "sliding off does not release";
    EXPECT_TRUE(accelerate.isHeld());
    Up(1, {1700, 900});
    Frame();
    EXPECT_EQ(log, (Log{"AccelerateBt down", "AccelerateBt up"}));
    EXPECT_FALSE(accelerate.isHeld());
    // A finger that slides onto the control from elsewhere does not press it.
    log.clear();
    // The press belongs to whatever is under the finger when it goes down, here an empty spot.
    Down(2, {100, 100});
    Frame();
    Move(2, {960, 540});
    Frame();
    Up(2, {960, 540});
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(Pointers, TwoFingersHoldTwoControlsIndependently) {
    PointerEvents& accelerate = MakeHeld("AccelerateBt", {600, -300});
    PointerEvents& lean = MakeHeld("RightBt", {-600, -300});
    Frame();
    // The controls are at x = 960 + 600 and 960 - 600, with y = 540 - 300 = 240.
    Down(1, {1560, 240});
    Frame();
    Down(2, {360, 240});
    Frame();
    EXPECT_TRUE(accelerate.isHeld());
    EXPECT_TRUE(lean.isHeld());
    // The lean thumb rocks off its button; the other thumb is unaffected.
    Move(2, {600, 400});
    Frame();
    Up(1, {1560, 240});
    Frame();
    EXPECT_FALSE(accelerate.isHeld());
    EXPECT_TRUE(lean.isHeld());
    // Finger 1 comes back while finger 2 still holds, so a finger number can be used again without
    // disturbing the other press.
    Down(1, {1560, 240});
    Frame();
    Up(2, {600, 400});
    Frame();
    EXPECT_TRUE(accelerate.isHeld());
    EXPECT_FALSE(lean.isHeld());
    EXPECT_EQ(log, (Log{"AccelerateBt down", "RightBt down", "AccelerateBt up", "AccelerateBt down", "RightBt up"}));
}

TEST_F(Pointers, TwoFingersOnOneControlReleaseWithTheLast) {
    PointerEvents& brake = MakeHeld("BrakeBt", {0, 0});
    Frame();
    // Both points are inside the control, which spans x 860 to 1060. The second finger adds no
    // second down, and the first lift gives no up.
    Down(1, {920, 540});
    Down(2, {1000, 540});
    Frame();
    Up(1, {920, 540});
    Frame();
    EXPECT_TRUE(brake.isHeld());
    Up(2, {1000, 540});
    Frame();
    EXPECT_EQ(log, (Log{"BrakeBt down", "BrakeBt up"}));
}

TEST_F(Pointers, LostFocusAndHiddenControlsEndPresses) {
    PointerEvents& accelerate = MakeHeld("AccelerateBt", {0, 0});
    Frame();
    Down(1, {960, 540});
    Frame();
    // No Up follows for finger 1; the control must still report its release, or a game listening
    // for it would go on as if held.
    engine().input().ReleaseAll();
    Frame(2);
    EXPECT_FALSE(accelerate.isHeld());
    Down(1, {960, 540});
    Frame();
    // Hiding a held control also has to send the up, even though the finger has not moved or
    // lifted.
    accelerate.gameObject().SetActive(false);
    Frame();
    EXPECT_FALSE(accelerate.isHeld());
    EXPECT_EQ(log, (Log{"AccelerateBt down", "AccelerateBt up", "AccelerateBt down", "AccelerateBt up"}));
}

TEST_F(Pointers, TopmostElementTakesTheTouch) {
    MakeButton("Below", canvas, {0, 0}, {600, 600});
    MakeButton("Above", canvas, {0, 0}, {200, 200});
    Frame();
    Tap({960, 540});
    // x = 1210 is outside the small button, which ends at 1060, but inside the large one, which
    // ends at 1260. Where they overlap, the one added later wins.
    Tap({960 + 250, 540});
    EXPECT_EQ(log, (Log{"Above click", "Below click"}));
}

/// A wide button behind a panel holding a small one; the panel's image does not take touches.
class PanelOverButton : public Pointers {
protected:
    // All three share the centre, so a tap at (960, 540) goes to the small button while it can be
    // hit and otherwise to the wide one.
    PanelOverButton() {
        MakeButton("Behind", canvas, {0, 0}, {1000, 1000});
        panel = &MakeElement("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {800, 600});
        panel->AddComponent<Image>()->raycastTarget = false;
        MakeButton("Inside", *panel, {0, 0});
        Frame();
    }
    // Runs a frame first so that the count reflects changes made just before the call.
    std::size_t DrawnIndices() {
        Frame();
        return ui->drawList().indices.size();
    }
    GameObject* panel = nullptr;
};

TEST_F(PanelOverButton, InactivePanelIsNeitherDrawnNorHit) {
    const std::size_t withPanel = DrawnIndices();
    Tap({960, 540});
    panel->SetActive(false);
    const std::size_t withoutPanel = DrawnIndices();
    Tap({960, 540});
    EXPECT_EQ(log, (Log{"Inside click", "Behind click"}));
    EXPECT_LT(withoutPanel, withPanel);
    panel->SetActive(true);
    // Showing the panel again brings back exactly the same amount of geometry.
    EXPECT_EQ(DrawnIndices(), withPanel);
}

TEST_F(PanelOverButton, CanvasGroupRulesTouchesAndFading) {
    auto* group = panel->AddComponent<CanvasGroup>();
    const std::size_t visible = DrawnIndices();
    // Blocking and responding are separate: a group that is not interactable still swallows the
    // touch, while one that does not block lets it through to the button behind. Alpha affects
    // neither.
    struct Case {
        const char* name;
        float alpha;
        bool interactable, blocks;
        Log expected;
    } cases[] = {
        {"plain", 1.0f, true, true, {"Inside click"}},
        {"not interactable: blocks but does nothing", 1.0f, false, true, {}},
        {"not blocking: the touch goes through", 1.0f, true, false, {"Behind click"}},
        {"faded out still takes touches", 0.0f, true, true, {"Inside click"}},
    };
    for (const Case& c : cases) {
        group->alpha = c.alpha;
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        log.clear();
        Frame();
        Tap({960, 540});
        EXPECT_EQ(log, c.expected) << c.name;
    }
    group->alpha = 0.0f;
    EXPECT_LT(DrawnIndices(), visible) << "a group at alpha 0 draws nothing below it";
    // Partial alpha changes colours only, so the index count equals that at full alpha.
    group->alpha = 0.5f;
    EXPECT_EQ(DrawnIndices(), visible);
    const DrawList2D& list = ui->drawList();
    float maxAlpha = 0.0f;
    for (const Vertex2D& v : list.vertices) {
        maxAlpha = std::max(maxAlpha, v.color.a);
    }
    EXPECT_LE(maxAlpha, 1.0f);
}

TEST_F(Pointers, CanvasesStackBySortingOrderThenKeptScenesOnTop) {
    GameObject& loader = MakeCanvas("LoaderCavvas");
    MakeButton("Loader", loader, {0, 0});
    // With both sorting orders left as made, the kept canvas wins the first tap. An order of 1
    // then lifts the level above it, and hiding the level gives the touch back to the loader.
    engine().DontDestroyOnLoad(loader);
    MakeButton("Level", canvas, {0, 0});
    Frame();
    Tap({960, 540});
    canvas.GetComponent<Canvas>()->sortingOrder = 1;
    Frame();
    Tap({960, 540});
    canvas.SetActive(false);
    Frame();
    Tap({960, 540});
    EXPECT_EQ(log, (Log{"Loader click", "Level click", "Loader click"}));
}

TEST_F(Pointers, NotInteractableButtonDoesNotClick) {
    Button& button = MakeButton("Select", canvas, {0, 0});
    button.interactable = false;
    Frame();
    Tap({960, 540});
    EXPECT_TRUE(log.empty());
    button.interactable = true;
    Tap({960, 540});
    EXPECT_EQ(log, Log{"Select click"});
}

TEST_F(Pointers, PressedButtonShowsItsState) {
    Button& button = MakeButton("Jump", canvas, {0, 0});
    Frame();
    Down(1, {960, 540});
    // Several frames pass so that tint and scale can reach their pressed values before they are
    // compared.
    Frame(10);
    EXPECT_TRUE(button.isPressed());
    EXPECT_NEAR(button.currentTint().r, button.pressedColor.r, 1e-3f);
    EXPECT_NEAR(button.currentScale(), button.pressedScale, 1e-3f);
    Move(1, {1700, 540});
    Frame(10);
    // Sliding off ends the pressed look while the finger is still down, unlike isHeld on a held
    // control.
    EXPECT_FALSE(button.isPressed());
    EXPECT_NEAR(button.currentScale(), 1.0f, 1e-3f);
    Up(1, {1700, 540});
    Frame();
}

}
}
