/*
 * Checks where elements land, first through the plain functions for one rectangle and for the
 * canvas scale, then through whole canvases laid out by Frame. Rectangles are given by their
 * lower-left corner, with y growing upwards. In the canvas tests a change to the screen or a
 * transform needs a Frame before CenterOf is read.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

namespace engine::ui::test {
namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
};

TEST(LayoutInParent, PlacesByAnchorsPivotPositionAndSize) {
    const Rect parent{0.0f, 0.0f, 1920.0f, 1080.0f};
    // The size is the anchor span plus sizeDelta, and the position places the pivot relative to
    // the anchors. For "centred, moved" the pivot is at (960 + 100, 540 - 50) = (1060, 490);
    // taking off half of 400 by 200 gives (860, 390). Stretched, the width is 1920 - 80 = 1840.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {760, 440, 400, 200}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {400, 200}, {860, 390, 400, 200}},
        {"lower-left corner, pivot at its own corner", {0, 0}, {0, 0}, {0, 0}, {40, 40}, {200, 200}, {40, 40, 200, 200}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}, {1680, 940, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}, {40, 40, 1840, 1000}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960, 1920, 120}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 960, 1080}},
        {"negative size clamps to zero", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, 50}, {960, 515, 0, 50}},
    };
    for (const LayoutCase& c : cases) {
        const LayoutResult r = LayoutInParent(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        EXPECT_NEAR(r.parentRect.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.parentRect.y, c.expected.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.parentRect.width, c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(r.parentRect.height, c.expected.height, 1e-3f) << c.name;
        // The own rectangle puts the pivot at the origin.
        EXPECT_NEAR(r.localRect.x, -c.pivot.x * c.expected.width, 1e-3f) << c.name;
    }
}

TEST(CanvasScale, FollowsWidthHeightOrBetween) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1920, 1080}, 0.0f, 1.0f},       {{1920, 1080}, 1.0f, 1.0f},    {{1280, 720}, 0.0f, 2.0f / 3.0f},
        {{1280, 720}, 1.0f, 2.0f / 3.0f}, {{2400, 1080}, 1.0f, 1.0f},    {{2400, 1080}, 0.0f, 1.25f},
        {{2400, 1080}, 0.5f, 1.118034f},  {{3840, 540}, 0.5f, 1.0f},     {{0, 0}, 1.0f, 1.0f},
    };
    // Values between 0 and 1 blend the two ratios by powers, not by a plain average: 2400x1080 at
    // 0.5 gives the square root of 1.25 * 1, and 3840x540 gives that of 2 * 0.5, which is 1. An
    // empty screen falls back to 1.
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1920, 1080}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class CanvasLayout : public UiTestWorld {};

TEST_F(CanvasLayout, CornerAndStretchedElementsAcrossScreens) {
    GameObject& canvas = MakeCanvas();
    // A 200-unit button 40 units in from the lower-right corner, and a bar across the top with a nested,
    // centred child.
    GameObject& corner = MakeElement("Corner", canvas, {1, 0}, {-140, 140}, {200, 200});
    GameObject& bar = MakeElement("Bar", canvas, {0, 1}, {0, -60}, {0, 120});
    // Spreading the anchors along the top edge makes the bar as wide as the canvas, since its own
    // width is 0.
    bar.GetComponent<RectTransform>()->anchorMin = {0, 1};
    bar.GetComponent<RectTransform>()->anchorMax = {1, 1};
    GameObject& title = MakeElement("Title", bar, {0.5f, 0.5f}, {0, 0}, {600, 80});

    // At 1280x720 the scale is 2/3, so the corner offset of 140 units becomes 93.33 pixels and the
    // bar's centre lies 40 pixels below the top.
    struct Case {
        int width, height;
        Vector2 corner, barCentre, titleCentre;
    } cases[] = {
        {1920, 1080, {1780, 140}, {960, 1020}, {960, 1020}},
        {1280, 720, {1280 - 140 * 2.0f / 3.0f, 140 * 2.0f / 3.0f}, {640, 680}, {640, 680}},
        // Matching the height keeps the reference height; the extra width goes to the sides.
        {2400, 1080, {2260, 140}, {1200, 1020}, {1200, 1020}},
    };
    for (const Case& c : cases) {
        // The same elements are kept across cases, so this also covers a resize while running.
        engine().application().SetScreenSize(c.width, c.height);
        Frame();
        const Vector2 a = CenterOf(corner), b = CenterOf(bar), t = CenterOf(title);
        EXPECT_NEAR(a.x, c.corner.x, 0.01f) << c.width;
        EXPECT_NEAR(a.y, c.corner.y, 0.01f) << c.width;
        EXPECT_NEAR(b.x, c.barCentre.x, 0.01f) << c.width;
        EXPECT_NEAR(b.y, c.barCentre.y, 0.01f) << c.width;
        EXPECT_NEAR(t.x, c.titleCentre.x, 0.01f) << c.width;
        EXPECT_NEAR(t.y, c.titleCentre.y, 0.01f) << c.width;
    }
    // Relies on the 2400-wide case running last; its scale is 1.
    EXPECT_NEAR(bar.GetComponent<RectTransform>()->rect().width, 2400.0f, 0.01f);
}

TEST_F(CanvasLayout, TransformOffsetScaleAndRotationApplyAroundThePivot) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeElement("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject& child = MakeElement("Child", panel, {1, 1}, {0, 0}, {10, 10});
    panel.transform().SetLocalPosition({100, 50, 0});
    panel.transform().SetLocalScale({2, 2, 1});
    Frame();
    // The child sits on the panel's upper-right corner: (200, 100) from its centre, doubled.
    Vector2 c = CenterOf(child);
    EXPECT_NEAR(c.x, 960 + 100 + 400, 0.01f);
    EXPECT_NEAR(c.y, 540 + 50 + 200, 0.01f);
    // Scale goes back to 1 so the rotation is seen alone. A quarter turn anticlockwise takes the
    // offset (200, 100) to (-100, 200).
    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    Frame();
    c = CenterOf(child);
    EXPECT_NEAR(c.x, 960 + 100 - 100, 0.01f);
    EXPECT_NEAR(c.y, 540 + 50 + 200, 0.01f);
}

}
}
