/*
 * Checks the damage tracking that lets an overlay redraw only the parts that changed.
 * OverlayDamage compares each list with the one before: true from Update means rects() holds the
 * damaged area, possibly empty, and false means everything must be drawn. The tests build small
 * lists with Frame, change something between updates and look at which pixels are damaged. The
 * marking of cells and the rounding of triangles to pixels are tested by themselves at the end.
 */
#include "engine/render/gl/GlOverlayPassDamage.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// Two commands as an interface draws them: shapes and digits from one atlas, then a clipped list.
struct Frame {
    // Shared by the lists a Frame builds, so two builds differ in their image only when `version`
    // is raised.
    std::shared_ptr<Image> atlas = std::make_shared<Image>();
    // x, y, width and height of the first digit; the next ones follow every 14 pixels, so four
    // digits span 200 to 254.
    Vector4 clock{200, 10, 12, 20};
    Vector4 panel{10, 10, 100, 40};
    int digits = 4;
    Vector4 listClip{0, 100, 160, 60};
    float listScroll = 0;

    DrawList2D Build() const {
        DrawList2D list;
        list.AddQuad(panel, Color(0, 0, 0, 0.8f), atlas);
        for (int i = 0; i < digits; ++i) {
            list.AddQuad({clock.x + i * 14.0f, clock.y, clock.z, clock.w}, Color(1, 1, 1, 1), atlas);
        }
        list.AddQuad({20, 140, 60, 10}, Color(1, 1, 1, 1), atlas);
        for (int row = 0; row < 5; ++row) {
            // Rows start at y = 104, 124, 144, 164 and 184 before scrolling, while the clip ends
            // at 160: the last two show nothing until scrolled up.
            list.AddQuad({4, 104 + row * 20.0f - listScroll, 150, 16}, Color(0.2f, 0.2f, 0.2f, 1), nullptr,
                         {0, 0, 1, 1}, listClip);
        }
        return list;
    }
};

std::int64_t Area(const std::vector<PixelRect>& rects) {
    std::int64_t area = 0;
    for (const PixelRect& r : rects) {
        area += r.area();
    }
    return area;
}

// Tests pixel by pixel, so several rectangles may cover `what` together; x1 and y1 are exclusive.
bool Covers(const std::vector<PixelRect>& rects, const PixelRect& what) {
    // Every pixel of `what` lies in some rectangle.
    for (int y = what.y0; y < what.y1; ++y) {
        for (int x = what.x0; x < what.x1; ++x) {
            bool in = false;
            for (const PixelRect& r : rects) {
                in = in || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            }
            if (!in) {
                return false;
            }
        }
    }
    return true;
}

TEST(OverlayDamageTest, OnlyWhatChangedIsDamagedAndTheRestIsLeftAlone) {
    struct Case {
        const char* name;
        void (*change)(Frame&);
        /// Pixels that must be damaged; and pixels that must not be.
        PixelRect changed;
        PixelRect untouched;
    };
    // `changed` spans the old and the new place, since old pixels must be redrawn too: the panel
    // goes from 10..110 to 30..130, so 10..130. A fifth digit starts at 200 + 4 * 14 = 256 and is
    // 12 wide.
    const Case cases[] = {
        {"a digit changes", [](Frame& f) { f.clock.w = 22; }, {200, 10, 254, 32}, {10, 10, 110, 50}},
        {"the panel moves", [](Frame& f) { f.panel.x = 30; }, {10, 10, 130, 50}, {200, 10, 254, 30}},
        {"one digit more", [](Frame& f) { f.digits = 5; }, {256, 10, 268, 30}, {10, 10, 110, 50}},
        {"one digit less", [](Frame& f) { f.digits = 3; }, {242, 10, 254, 30}, {10, 10, 110, 50}},
        {"the clipped list scrolls", [](Frame& f) { f.listScroll = 6; }, {4, 100, 154, 160}, {200, 10, 254, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayDamage damage;
        Frame frame;
        EXPECT_FALSE(damage.Update(frame.Build(), kWidth, kHeight)) << "the first list is drawn whole";
        ASSERT_TRUE(damage.Update(frame.Build(), kWidth, kHeight));
        EXPECT_TRUE(damage.rects().empty()) << "nothing changed";
        c.change(frame);
        ASSERT_TRUE(damage.Update(frame.Build(), kWidth, kHeight));
        EXPECT_TRUE(Covers(damage.rects(), c.changed));
        for (const PixelRect& r : damage.rects()) {
            EXPECT_FALSE(r.Overlaps(c.untouched));
            // Only the top left corner is checked against the grid; the right and bottom edges may
            // be cut by the screen.
            EXPECT_EQ(r.x0 % OverlayDamage::kCell, 0);
            EXPECT_EQ(r.y0 % OverlayDamage::kCell, 0);
        }
        // The clip rectangle bounds what a clipped command can damage.
        if (std::string(c.name) == "the clipped list scrolls") {
            for (const PixelRect& r : damage.rects()) {
                // 96 instead of 100 leaves room for rounding the clip's top out to a cell edge.
                EXPECT_GE(r.y0, 96);
                EXPECT_LE(r.y1, 160);
            }
        }
    }
}

TEST(OverlayDamageTest, EverythingIsRedrawnWhenTheListsCannotBeComparedOrMostChanged) {
    struct Case {
        const char* name;
        void (*change)(Frame&, DrawList2D&, int&);
    };
    const Case cases[] = {
        {"another screen size", [](Frame&, DrawList2D&, int& width) { width = 400; }},
        {"a command more", [](Frame&, DrawList2D& list, int&) {
             // Its own clip rectangle keeps this quad from joining the previous command.
             list.AddQuad({0, 0, 5, 5}, Color(1, 0, 0, 1), nullptr, {0, 0, 1, 1}, {0, 0, 5, 5});
         }},
        {"the whole screen changed", [](Frame& f, DrawList2D& list, int&) {
             f.panel = {0, 0, kWidth, kHeight};
             list = f.Build();
         }},
        {"the atlas got new glyphs", [](Frame& f, DrawList2D& list, int&) {
             f.panel = {0, 0, kWidth, kHeight};
             // A new version damages what draws with the atlas, and the panel now fills the
             // screen, so nothing is left to keep.
             ++f.atlas->version;
             list = f.Build();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayDamage damage;
        Frame frame;
        damage.Update(frame.Build(), kWidth, kHeight);
        // Built before the change, so cases that alter the frame must build the list again.
        DrawList2D list = frame.Build();
        int width = kWidth;
        c.change(frame, list, width);
        EXPECT_FALSE(damage.Update(list, width, kHeight));
    }
    OverlayDamage damage;
    Frame frame;
    damage.Update(frame.Build(), kWidth, kHeight);
    // Drops the remembered list, so even an identical one counts as the first.
    damage.Forget();
    EXPECT_FALSE(damage.Update(frame.Build(), kWidth, kHeight)) << "forgotten";
}

TEST(OverlayDamageTest, ANewImageVersionDamagesWhatDrawsWithIt) {
    OverlayDamage damage;
    Frame frame;
    damage.Update(frame.Build(), kWidth, kHeight);
    ++frame.atlas->version;
    ASSERT_TRUE(damage.Update(frame.Build(), kWidth, kHeight));
    EXPECT_TRUE(Covers(damage.rects(), {10, 10, 110, 50}));
    EXPECT_TRUE(Covers(damage.rects(), {200, 10, 254, 30}));
    // The plain-colour list draws no image: untouched where nothing from the atlas is near it.
    for (const PixelRect& r : damage.rects()) {
        // This area lies on the first two list rows and right of the atlas quad at x 20..80, y
        // 140..150, with room for rounding to cells.
        EXPECT_FALSE(r.Overlaps({112, 100, 154, 128})) << r.x0 << "," << r.y0;
    }
}

TEST(OverlayDamageTest, ACornerThatCouldBeAnywhereRedrawsEverything) {
    struct Case {
        const char* name;
        void (*spoil)(DrawList2D&);
    };
    const Case cases[] = {
        {"not a number", [](DrawList2D& list) { list.vertices[list.indices[0]].position.x = NAN; }},
        {"no such vertex", [](DrawList2D& list) { list.indices[6] = 100000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayDamage damage;
        Frame frame;
        damage.Update(frame.Build(), kWidth, kHeight);
        DrawList2D list = frame.Build();
        c.spoil(list);
        EXPECT_FALSE(damage.Update(list, kWidth, kHeight));
        // The spoiled list is no base for a comparison, so the next good one is drawn whole as
        // well.
        EXPECT_FALSE(damage.Update(frame.Build(), kWidth, kHeight)) << "and again when it is gone";
    }
    // Far away but a number: only the screen's edge is damaged.
    OverlayDamage damage;
    Frame frame;
    damage.Update(frame.Build(), kWidth, kHeight);
    DrawList2D far = frame.Build();
    far.vertices[far.indices[1]].position = {-1e30f, 1e30f};
    damage.Update(far, kWidth, kHeight);
    // At most 320 * 180 = 57600, which needs rectangles cut to the screen; Area() would count
    // overlaps twice.
    EXPECT_LE(Area(damage.rects()), static_cast<std::int64_t>(kWidth) * kHeight);
}

TEST(CellGridTest, MarkedCellsComeBackAsFewRectanglesInsideTheScreen) {
    CellGrid grid;
    // Makes 7 columns and 5 rows, the last column 4 wide and the last row 6 high.
    grid.Reset(100, 70, 16);
    grid.Mark({0, 0, 20, 20});   // 2 x 2 cells at the corner
    grid.Mark({90, 60, 200, 200});  // the last, partial cell
    grid.Mark({-50, -50, -1, -1});  // off the screen: nothing
    std::vector<PixelRect> rects;
    grid.Rects(rects);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (PixelRect{0, 0, 32, 32}));
    // 90 / 16 = 5 and 60 / 16 = 3, so it starts at (80, 48); it ends at the screen's 100 and 70,
    // not at the cell edges 112 and 80.
    EXPECT_EQ(rects[1], (PixelRect{80, 48, 100, 70})) << "two rows of one column, the lower one 6 high";
    EXPECT_EQ(grid.markedArea(), 32 * 32 + 20 * 22);
}

TEST(TriangleBoundsTest, RoundsOutAndStaysInItsBox) {
    const PixelRect screen{0, 0, 320, 180};
    // Minimums round down and maximums up: 1.5 to 1, 2.5 to 2, 10.2 to 11, 7.9 to 8.
    EXPECT_EQ(TriangleBounds({1.5f, 2.5f}, {10.2f, 2.5f}, {1.5f, 7.9f}, screen), (PixelRect{1, 2, 11, 8}));
    EXPECT_EQ(TriangleBounds({-100, -100}, {1e9f, 5}, {5, 1e9f}, screen), screen);
    // With a corner that is not a number the whole box comes back, as the triangle could be
    // anywhere in it.
    EXPECT_EQ(TriangleBounds({NAN, 0}, {1, 1}, {2, 2}, {10, 10, 20, 20}), (PixelRect{10, 10, 20, 20}));
    EXPECT_TRUE(TriangleBounds({400, 10}, {410, 10}, {400, 20}, screen).empty());
}

}
}
