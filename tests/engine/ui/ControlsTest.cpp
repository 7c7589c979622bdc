/*
 * Drives sliders, toggles, drop-downs, fades and scroll views with simulated fingers and checks
 * their values, change reports and drawn output. The fixture makes one canvas, and the tests hang
 * their elements below it. Down, Move and Up are each followed by a Frame before a result is read,
 * while results are read straight after a Tap. The numbers assume a 1920 by 1080 screen at scale
 * 1, with y growing upwards.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::ui::test {
namespace {

class Controls : public UiTestWorld {
protected:
    Controls() : canvas(MakeCanvas()) {}
    GameObject& canvas;
};

TEST_F(Controls, SliderFollowsTheFingerAndReportsChanges) {
    // 1000 units wide from x = 460 to 1460, centred at y = 540; no knob, so the value maps the full width.
    GameObject& object = MakeElement("Volume", canvas, {0.5f, 0.5f}, {0, 0}, {1000, 60});
    auto* slider = object.AddComponent<Slider>();
    slider->showHandle = false;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Frame();
    Down(1, {710, 540});
    Frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    // y = 600 is above the bar's top edge at 570, yet the drag goes on: after the press only x
    // counts here, giving (1210 - 460) / 1000 = 0.75.
    Move(1, {1210, 600});
    Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Move(1, {1900, 540});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "dragging past the end clamps";
    Up(1, {1900, 540});
    Frame();
    // The press and the two moves changed the value once each; lifting at the same place adds no
    // fourth report.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);

    // Whole numbers over 0..10, set in code: clamped and rounded, and told once per change.
    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    changes.clear();
    // 3.4 rounds to 3 and is reported; 3.2 also rounds to 3, so nothing changes and nothing is
    // reported; 42 is clamped to 10 and reported.
    slider->SetValue(3.4f);
    slider->SetValue(3.2f);
    slider->SetValue(42.0f);
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 10.0f}));
    slider->SetValueWithoutNotify(5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Controls, SliderMovesItsFillAndIgnoresFingersWhenNotInteractable) {
    GameObject& object = MakeElement("progressBar", canvas, {0.5f, 0.5f}, {0, 0}, {1000, 40});
    // The fill starts with no size; the width checked below comes from the slider, 0.4 of 1000
    // units.
    GameObject& fill = MakeElement("Fill", object, {0, 0}, {0, 0}, {0, 0});
    fill.GetComponent<RectTransform>()->pivot = {0, 0};
    auto* slider = object.AddComponent<Slider>();
    slider->fillRect = &fill;
    // This shuts out fingers but not SetValue. The touch at x = 1400 would otherwise give 0.94.
    slider->interactable = false;
    slider->SetValue(0.4f);
    Frame();
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->rect().width, 400.0f, 1e-3f);
    Down(1, {1400, 540});
    Frame();
    Up(1, {1400, 540});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject& object = MakeElement("HDR", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100});
    object.AddComponent<Image>();
    GameObject& mark = MakeElement("Check", object, {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto* toggle = object.AddComponent<Toggle>();
    toggle->graphic = &mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Sets the starting state without adding to changes, which then holds only what the taps
    // cause.
    toggle->SetIsOnWithoutNotify(false);
    Frame();
    EXPECT_FALSE(mark.activeSelf());
    Tap({960, 540});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark.activeSelf());
    Tap({960, 540});
    // x = 1360 is past the box's right edge at 1160, so this tap must not flip the toggle again.
    Tap({960 + 400, 540});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Controls, DropdownOpensAListAndPicksTheTappedEntry) {
    // Below the drop-down sits a button that a tap beside the open list must not reach.
    GameObject& behind = MakeElement("Behind", canvas, {0.5f, 0.5f}, {0, -300}, {1800, 300});
    behind.AddComponent<Image>();
    int behindClicks = 0;
    behind.AddComponent<Button>()->onClick.AddListener([&] { ++behindClicks; });
    GameObject& object = MakeElement("qualityLevel", canvas, {0.5f, 0.5f}, {0, 300}, {600, 88});
    auto* dropdown = object.AddComponent<Dropdown>();
    dropdown->options = {"Very Low", "Low", "Medium", "High"};
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    Frame();
    const Vector2 box = CenterOf(object);
    const std::size_t closed = ui->drawList().indices.size();
    Tap(box);
    ASSERT_TRUE(dropdown->isExpanded());
    EXPECT_GT(ui->drawList().indices.size(), closed) << "the open list is drawn";

    // Entries hang below the box, itemHeight apart, after the list's gap and padding.
    const float firstItemCentre = box.y - 44.0f - 8.0f - 8.0f - 44.0f;
    // The box centre is at y = 840, so the first entry is at 736 and the third, two steps of 88
    // lower, at 560: index 2.
    Tap({box.x, firstItemCentre - 2.0f * 88.0f});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionTextValue(), "Medium");

    Tap(box);
    ASSERT_TRUE(dropdown->isExpanded());
    // This point is over the button behind, which spans x 60 to 1860 and y 90 to 390, but left of
    // the box's edge at 660.
    Tap({200, 240});
    EXPECT_FALSE(dropdown->isExpanded()) << "a tap beside the list closes it";
    EXPECT_EQ(behindClicks, 0) << "and goes no further";
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    Tap({200, 240});
    EXPECT_EQ(behindClicks, 1);

    dropdown->SetValue(99);
    EXPECT_EQ(dropdown->value(), 3);
}

TEST_F(Controls, FadesGoToTheCanvasGroupWhenThereIsOne) {
    GameObject& label = MakeElement("CountdownText", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* text = label.AddComponent<Text>();
    AlphaTarget& fade = *text;
    fade.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
    GameObject& panel = MakeElement("LevelDetailsUI", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* image = panel.AddComponent<Image>();
    auto* group = panel.AddComponent<CanvasGroup>();
    // An animator fading the panel reaches both the image and the group: the group takes it once.
    static_cast<AlphaTarget&>(*image).SetAlpha(0.5f);
    // If both targets applied the fade, the panel would show at 0.5 * 0.5 = 0.25. The image keeps
    // its own colour at 1 and answers GetAlpha with the group's value.
    static_cast<AlphaTarget&>(*group).SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FLOAT_EQ(static_cast<AlphaTarget&>(*image).GetAlpha(), 0.5f);
}

// A view spanning x 560 to 1360 and y 240 to 840, with content five times its height. The row's
// centre is at (960, 740) while the content is scrolled to the top.
class Scrolling : public Controls {
protected:
    Scrolling() {
        view = &MakeElement("View", canvas, {0.5f, 0.5f}, {0, 0}, {800, 600});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        // 3000 units of content hanging from the view's top edge.
        content = &MakeElement("Content", *view, {0, 1}, {0, 0}, {0, 3000});
        auto* rt = content->GetComponent<RectTransform>();
        // MakeElement gives one anchor point; moving anchorMax to the right corner stretches the
        // content over the view's width.
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        scroll->content = content;
        // Without inertia the content stops with the finger, so positions after a drag are exact.
        scroll->inertia = false;
        GameObject& row = MakeElement("Row", *content, {0.5f, 1}, {0, -100}, {700, 160});
        row.AddComponent<Image>();
        row.AddComponent<Button>()->onClick.AddListener([this] { ++rowClicks; });
        Frame();
    }
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    int rowClicks = 0;
};

TEST_F(Scrolling, NormalisedPositionMovesTheContent) {
    // 1 is the top and 0 the bottom. The way between is 3000 - 600 = 2400 units, so 0.5 means
    // 1200.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    const float topY = CenterOf(*content).y;
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_NEAR(CenterOf(*content).y - topY, 2400.0f, 1e-2f) << "content moved up by its height less the view's";
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_NEAR(CenterOf(*content).y - topY, 1200.0f, 1e-2f);
}

TEST_F(Scrolling, DraggingScrollsAndTakesTheButtonPressOver) {
    // The drag starts on the row's button.
    const Vector2 start{960, 740};
    Down(1, start);
    Frame();
    Move(1, start + Vector2(0, 240));
    Frame();
    Move(1, start + Vector2(0, 480));
    Frame();
    Up(1, start + Vector2(0, 480));
    Frame();
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 480.0f / 2400.0f, 1e-3f);
    // Dragging down past the top stops there.
    Down(1, {960, 600});
    Frame();
    // 500 units down is 20 more than the 480 scrolled so far, enough to reach the stop.
    Move(1, {960, 100});
    Frame();
    Up(1, {960, 100});
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // A short tap still clicks.
    Tap(start);
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(Scrolling, ContentOutsideTheViewIsClippedAndNotHit) {
    // The row lies under the view's top; scrolled far down it leaves the view, though still on screen.
    scroll->SetVerticalNormalizedPosition(0.9f);
    Frame();
    // 0.9 moves the content up by 240, taking the row's centre from 740 to 980: above the view's
    // top at 840, below the screen's at 1080.
    ASSERT_GT(CenterOf(*content->GetChild(0)).y, 840.0f);
    Tap(CenterOf(*content->GetChild(0)));
    EXPECT_EQ(rowClicks, 0);
    bool clipped = false;
    for (const DrawCommand2D& command : ui->drawList().commands) {
        // A negative clip width means no clip rectangle; one command that has a rectangle is
        // enough.
        clipped = clipped || command.clip.z >= 0.0f;
    }
    EXPECT_TRUE(clipped);
}

}
}
