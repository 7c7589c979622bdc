/*
 * Follows text from font atlas to draw list: glyphs are rasterised on request, laid out into
 * lines, and drawn as quads by a headless engine. GetGlyph returns null when the atlas is full,
 * and the next BeginFrame makes room, either by dropping the old glyphs or by doubling the size,
 * so a caller asks again a frame later. The Fonts tests share one atlas, while tests that fill one
 * build their own. The drawing tests set up objects, run Frame and read the draw list it leaves
 * behind.
 */
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::ui::test {
namespace {

// Loads the fonts once for all its tests. Glyphs cached by one test are still there in the next,
// so counts have to be compared with a value taken beforehand.
class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas = new FontAtlas();
        // getenv returns null for an unset variable, which must not be turned into a string, hence
        // the fallback.
        ASSERT_TRUE(atlas->LoadDefaults(std::getenv("STUNTLINE_ASSETS") ? std::getenv("STUNTLINE_ASSETS") : ""));
    }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    static FontAtlas* atlas;
};
FontAtlas* Fonts::atlas = nullptr;

TEST_F(Fonts, GlyphsAreRasterisedOnceIntoTheAtlas) {
    ASSERT_TRUE(atlas->HasFont(FontStyle::Normal));
    ASSERT_TRUE(atlas->HasFont(FontStyle::Bold));
    const std::size_t before = atlas->glyphCount();
    const std::uint32_t version = atlas->image()->version;
    const FontAtlas::Glyph* g = atlas->GetGlyph(FontStyle::Normal, 48, U'G');
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->size.x, 20.0f);
    EXPECT_GT(g->size.y, 30.0f);
    // Offsets are measured from the baseline with y growing downwards, so a glyph above it has a
    // negative one.
    EXPECT_LT(g->offset.y, -30.0f) << "a capital rises above the baseline";
    EXPECT_GT(atlas->image()->version, version);
    // The glyph's texels carry coverage.
    const engine::Image& image = *atlas->image();
    int covered = 0;
    // The texture coordinates hold the left, top, right and bottom edges as fractions of the
    // image; multiplied by its size they give the texels to scan. Coverage is read from the fourth
    // byte of each texel, the alpha.
    for (int y = static_cast<int>(g->uv.y * image.height); y < static_cast<int>(g->uv.w * image.height); ++y) {
        for (int x = static_cast<int>(g->uv.x * image.width); x < static_cast<int>(g->uv.z * image.width); ++x) {
            covered += image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] > 128;
        }
    }
    EXPECT_GT(covered, 100);
    EXPECT_EQ(atlas->GetGlyph(FontStyle::Normal, 48, U'G'), g) << "cached";
    EXPECT_NE(atlas->GetGlyph(FontStyle::Bold, 48, U'G'), g);
    // One glyph for each style; the repeated request for the normal one adds nothing.
    EXPECT_EQ(atlas->glyphCount(), before + 2);
    // A code point the fonts lack still draws something (the font's "?").
    EXPECT_NE(atlas->GetGlyph(FontStyle::Normal, 48, U'\U0001F600'), nullptr);
    // The white block samples opaque.
    const Vector2 w = atlas->whiteUv();
    // Filled shapes can sample this block and so use the same image as the text, which lets both
    // go into one draw command.
    EXPECT_EQ(image.rgba[(static_cast<std::size_t>(w.y * image.height) * image.width + static_cast<std::size_t>(w.x * image.width)) * 4 + 3], 255);
}

TEST_F(Fonts, AtlasGrowsWhenFullAndKeepsItsGlyphs) {
    // A separate atlas, since filling and growing the shared one would change it for the other
    // tests.
    FontAtlas fresh;
    ASSERT_TRUE(fresh.LoadDefaults(""));
    const FontAtlas::Glyph* a = fresh.GetGlyph(FontStyle::Normal, 40, U'A');
    ASSERT_NE(a, nullptr);
    // Copied by value, because growing the atlas rewrites the coordinates in the glyph that the
    // pointer refers to.
    const Vector4 uvBefore = a->uv;
    bool full = false;
    // No BeginFrame runs in this loop, so every glyph counts as wanted in the same frame. That is
    // why the atlas grows afterwards instead of starting over.
    for (int size = 100; size < 400 && !full; size += 3) {
        for (char32_t c = U'A'; c <= U'Z' && !full; ++c) {
            full = fresh.GetGlyph(FontStyle::Bold, size, c) == nullptr;
        }
    }
    ASSERT_TRUE(full);
    // Room is made here and not inside GetGlyph, so coordinates handed out earlier in a frame stay
    // valid until the frame ends.
    fresh.BeginFrame();
    EXPECT_EQ(fresh.width(), FontAtlas::kInitialSize * 2);
    // The glyph keeps its texel position while the width doubles, so a coordinate of 0.5 becomes
    // 0.25. The pointer obtained before growing still works.
    EXPECT_NEAR(a->uv.x, uvBefore.x * 0.5f, 1e-6f) << "same texels, half the texture coordinate";
    EXPECT_NE(fresh.GetGlyph(FontStyle::Bold, 300, U'Q'), nullptr);
}

TEST_F(Fonts, AtlasFullOfGlyphsNoLongerDrawnStartsOverAtItsSizeInsteadOfGrowing) {
    // A label drawn every frame while a big text grows a few pixels a frame, one new size each frame.
    FontAtlas fresh;
    ASSERT_TRUE(fresh.LoadDefaults(""));
    int refused = 0;
    int restarts = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const std::size_t before = fresh.glyphCount();
        fresh.BeginFrame();
        // A glyph count that drops across BeginFrame is the sign that the atlas started over; the
        // comparison adds 0 or 1.
        restarts += fresh.glyphCount() < before;
        // The label is asked for again each frame, since starting over drops its glyphs as well.
        for (const char32_t c : std::u32string(U"Level 12")) {
            refused += fresh.GetGlyph(FontStyle::Normal, 40, c) == nullptr;
        }
        refused += fresh.GetGlyph(FontStyle::Bold, 100 + frame, U'8') == nullptr;
    }
    EXPECT_EQ(fresh.width(), FontAtlas::kInitialSize) << "what is drawn fits; the old sizes are dropped";
    EXPECT_GT(restarts, 1);
    // Each restart follows one refused glyph, and the last frame may add a refusal whose restart
    // has not come yet.
    EXPECT_LE(refused, restarts + 1) << "only the glyph that found it full waits a frame";

    // Everything drawn at once that does not fit still grows it, keeping its glyphs.
    for (int size = 100; size < 400 && fresh.width() == FontAtlas::kInitialSize; size += 3) {
        // Each pass is one frame that wants every size so far: one glyph at first, then two, then
        // three. Once a single frame's glyphs no longer fit, dropping old ones cannot help, and
        // the BeginFrame of a later pass doubles the atlas.
        fresh.BeginFrame();
        for (int s = 100; s <= size; s += 3) {
            fresh.GetGlyph(FontStyle::Bold, s, U'W');
        }
    }
    EXPECT_EQ(fresh.width(), FontAtlas::kInitialSize * 2);
}

TEST_F(Fonts, LayoutBreaksLinesAndAligns) {
    TextStyle style{40, FontStyle::Normal, TextAnchor::UpperLeft, true, 1.0f};
    const TextLayoutResult one = LayoutText(*atlas, "Level 12", style, {2000, 200});
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.glyphs.size(), 7u) << "blanks place no glyph";
    // The unwrapped width serves as the measure for the boxes and alignments below, so the test
    // does not depend on exact font metrics.
    const float width = one.size.x;
    EXPECT_GT(width, 100.0f);

    const TextLayoutResult wrapped = LayoutText(*atlas, "Level 12 Level 12", style, {width * 1.5f, 400});
    EXPECT_EQ(wrapped.lineCount, 2);
    // Blanks have no entry, so the first label fills glyphs 0 to 6 and glyph 7 is the second "L".
    EXPECT_NEAR(wrapped.glyphs[7].pen.x, 0.0f, 1e-3f) << "the second line starts at the left";
    EXPECT_GT(wrapped.glyphs[7].pen.y, wrapped.glyphs[0].pen.y);

    const TextLayoutResult explicitBreaks = LayoutText(*atlas, "A\nB\n\nC", style, {1000, 400});
    // Three line breaks make four lines; the empty one between them counts and takes up height.
    EXPECT_EQ(explicitBreaks.lineCount, 4);

    style.wrap = false;
    EXPECT_EQ(LayoutText(*atlas, "Level 12 Level 12", style, {width, 400}).lineCount, 1);

    // Right and centre alignment against a 1000-pixel box; bottom alignment in a 300-pixel one.
    style.alignment = TextAnchor::LowerRight;
    const TextLayoutResult right = LayoutText(*atlas, "Level 12", style, {1000, 300});
    // Right alignment puts all the spare width before the text and centring puts half: a width of
    // 150 would start at 850 and at 425.
    EXPECT_NEAR(right.glyphs[0].pen.x, 1000.0f - width, 1e-3f);
    EXPECT_GT(right.glyphs[0].pen.y, 250.0f);
    style.alignment = TextAnchor::MiddleCenter;
    const TextLayoutResult centre = LayoutText(*atlas, "Level 12", style, {1000, 300});
    EXPECT_NEAR(centre.glyphs[0].pen.x, (1000.0f - width) * 0.5f, 1e-3f);

    // A word longer than the line is cut.
    style.wrap = true;
    // There is no blank to break at, so the break has to fall between letters.
    EXPECT_GT(LayoutText(*atlas, "Supercalifragilistic", style, {120, 400}).lineCount, 2);
}

TEST_F(Fonts, BestFitFindsTheLargestSizeThatFits) {
    TextStyle style{1, FontStyle::Bold, TextAnchor::MiddleCenter, true, 1.0f};
    // The search runs from 10 to 400 pixels, whatever size the style carries.
    const int size = BestFitSize(*atlas, "GO!", style, {300, 300}, 10, 400);
    style.pixelSize = size;
    const Vector2 fitted = LayoutText(*atlas, "GO!", style, {300, 300}).size;
    EXPECT_LE(fitted.x, 300.5f);
    EXPECT_LE(fitted.y, 300.5f);
    // One pixel more has to overflow in width or height; otherwise the size found would not be the
    // largest.
    style.pixelSize = size + 1;
    const Vector2 larger = LayoutText(*atlas, "GO!", style, {300, 300}).size;
    EXPECT_TRUE(larger.x > 300.5f || larger.y > 300.5f);
    // The result can therefore still overflow its box, and a caller cannot take it as proof that
    // the text fits.
    EXPECT_EQ(BestFitSize(*atlas, "GO!", style, {2, 2}, 10, 400), 10) << "nothing fits: the minimum";
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // A two-byte and a three-byte sequence each become one code point.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x9C\x93"), U"a\u00E9\u2713");
    // 0xFF can never start a sequence, and 0xC3 lacks its second byte at the end; each gives one
    // replacement character. The literal is split because "b" is a hexadecimal digit and would
    // otherwise join the escape.
    EXPECT_EQ(DecodeUtf8("\xFF" "b\xC3"), U"\uFFFDb\uFFFD");
}

class TextDrawing : public UiTestWorld {};

TEST_F(TextDrawing, ShapesAndTextShareOneCommandUntilAPictureComes) {
    auto picture = std::make_shared<engine::Image>();
    picture->width = picture->height = 2;
    // Two by two texels of four bytes each.
    picture->rgba.assign(16, 255);
    ui->sprites().Add("icons/star.png", picture);

    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeElement("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {600, 200});
    panel.AddComponent<Image>()->sprite = "white";
    GameObject& icon = MakeElement("Icon", panel, {0, 0.5f}, {60, 0}, {80, 80});
    icon.AddComponent<Image>()->sprite = "icons/star.png";
    GameObject& label = MakeElement("Label", panel, {0.5f, 0.5f}, {0, 0}, {600, 200});
    label.AddComponent<Text>()->text = "Hi 3";
    // Hidden for the first frame, so that nothing with an image of its own stands between panel
    // and label.
    icon.SetActive(false);
    Frame();
    // The reference is kept over the next Frame call and then shows that frame's commands.
    const DrawList2D& list = ui->drawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].image, ui->fonts().image());
    // One rectangle (2 triangles) and three glyph quads.
    EXPECT_EQ(list.commands[0].indexCount, 6u + 3u * 6u);
    EXPECT_EQ(list.indices.size(), list.commands[0].indexCount);

    // A picture between them splits the run: shapes, picture, text.
    icon.SetActive(true);
    Frame();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[1].image, picture);
    EXPECT_EQ(list.commands[1].indexCount, 6u);
    EXPECT_EQ(list.commands[2].indexCount, 3u * 6u);

    // Upright text lands on whole pixels.
    for (std::uint32_t i = list.commands[2].firstIndex; i < list.commands[2].firstIndex + list.commands[2].indexCount; ++i) {
        // Vertices are shared between commands and reached through the indices, so only the range
        // of the text command is looked at.
        const Vector2 p = list.vertices[list.indices[i]].position;
        EXPECT_FLOAT_EQ(p.x, std::round(p.x));
        EXPECT_FLOAT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(TextDrawing, ImmediateLabelLastsOneFrameAtTheTop) {
    ui->DrawLabel("16.7 ms (60 fps)", {0, 0, 1920, 72}, 72, {1, 0.92f, 0.016f, 1}, TextAnchor::UpperRight);
    Frame();
    const DrawList2D& list = ui->drawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.indices.size(), 13u * 6u) << "13 glyphs besides the blanks";
    float right = 0.0f, bottom = 0.0f;
    for (const Vertex2D& v : list.vertices) {
        right = std::max(right, v.position.x);
        bottom = std::max(bottom, v.position.y);
    }
    EXPECT_GT(right, 1850.0f);
    EXPECT_LE(right, 1920.0f);
    // In the draw list y grows downwards, so a small bottom edge means the top of the screen.
    EXPECT_LT(bottom, 90.0f);
    Frame();
    EXPECT_TRUE(ui->drawList().indices.empty());
}

TEST_F(TextDrawing, LabelsAskedWhileNothingIsDrawnDoNotPileUp) {
    // A headless game asks for its frame-time label every frame and never draws it.
    ui->SetPainting(false);
    for (int i = 0; i < 3; ++i) {
        // Labels are queued on each call and must be cleared even by a frame that paints nothing.
        // Otherwise the last frame would hold four labels, 312 indices instead of 78.
        ui->DrawLabel("16.7 ms (60 fps)", {0, 0, 1920, 72}, 72, {1, 1, 1, 1});
        Frame();
    }
    ui->SetPainting(true);
    ui->DrawLabel("16.7 ms (60 fps)", {0, 0, 1920, 72}, 72, {1, 1, 1, 1});
    Frame();
    EXPECT_EQ(ui->drawList().indices.size(), 13u * 6u) << "only this frame's label";
}

/// Height in pixels of what a frame draws of a text; 0 when nothing.
float DrawnHeight(const DrawList2D& list) {
    // The limits start inside out so the first vertex sets both; with no vertices they would give
    // a nonsense height, hence the check at the end.
    float top = 1e9f, bottom = -1e9f;
    for (const Vertex2D& v : list.vertices) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    return list.vertices.empty() ? 0.0f : bottom - top;
}

/// Frames a text takes to grow.
class GrowingText : public UiTestWorld, public ::testing::WithParamInterface<int> {};

TEST_P(GrowingText, RasterisesAFewSizesYetDrawsEachFrameAtItsOwnSize) {
    // The level's countdown: a digit scaled up from 100 to 330 pixels, then resting.
    FontAtlas reference;
    ASSERT_TRUE(reference.LoadDefaults(std::getenv("STUNTLINE_ASSETS") ? std::getenv("STUNTLINE_ASSETS") : ""));
    const int frames = GetParam();
    GameObject& canvas = MakeCanvas();
    GameObject& label = MakeElement("Countdown", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    Text& text = *label.AddComponent<Text>();
    text.text = "3";
    // The text is a single ASCII digit, so its one byte is also its code point.
    const char32_t digit = static_cast<char32_t>(text.text[0]);
    text.fontSize = 100.0f;
    text.alignment = TextAnchor::MiddleCenter;
    Frame();
    // Taken after the first frame, so the raster for the starting size is not counted as part of
    // the growth.
    const std::size_t glyphsAtRest = ui->fonts().glyphCount();
    const int restingFrames = 10;
    int blank = 0;
    for (int frame = 1; frame <= frames + restingFrames; ++frame) {
        // The scale runs from 1 to 3.3 and then stays, since the frame number is capped. Halfway
        // it is 2.15, so the digit should measure as if rasterised at 215 pixels.
        const float scale = 1.0f + 2.3f * static_cast<float>(std::min(frame, frames)) / frames;
        label.transform().SetLocalScale({scale, scale, 1.0f});
        Frame();
        const int pixels = static_cast<int>(std::lround(100.0f * scale));
        const FontAtlas::Glyph* glyph = reference.GetGlyph(FontStyle::Normal, pixels, digit);
        if (!glyph) {
            // The reference holds every size: when full it grows or starts over.
            reference.BeginFrame();
            glyph = reference.GetGlyph(FontStyle::Normal, pixels, digit);
        }
        ASSERT_NE(glyph, nullptr);
        const float exact = glyph->size.y;
        const float drawn = DrawnHeight(ui->drawList());
        if (drawn == 0.0f) {
            // The frame on which the atlas is found full leaves the new glyph out; the next grows it.
            ++blank;
            continue;
        }
        // Between steps the glyph is a scaled raster of another size, so two percent and a pixel
        // are allowed: 5 pixels on a height of 200.
        EXPECT_NEAR(drawn, exact, 0.02f * exact + 1.0f) << "frame " << frame << ", " << pixels << " px";
        if (frame == frames + restingFrames) {
            EXPECT_FLOAT_EQ(drawn, exact) << "at rest, drawn from its own size";
        }
    }
    EXPECT_LE(blank, 1);
    // A raster every quarter octave and the resting one, not one per pixel size.
    EXPECT_LE(ui->fonts().glyphCount() - glyphsAtRest, 9u);
    EXPECT_LE(ui->fonts().width(), FontAtlas::kInitialSize * 2);
}

// Quickly, and so slowly that its whole pixel size stays the same for two or three frames at a time.
INSTANTIATE_TEST_SUITE_P(Speeds, GrowingText, ::testing::Values(150, 600));

TEST(AnimatedRasterSize, KeepsSmallSizesStepsLargeOnesUpAQuarterOctaveAndCapsTheLargest) {
    struct Case {
        int asked;
        int raster;
    };
    // Up to 48 a size is its own raster. Above that, steps grow by the fourth root of two and are
    // rounded up: 48 * 1.189 is 57.1, so 49 to 58 share 58. Sizes past 272 use the raster of 272
    // and are enlarged when drawn.
    const Case cases[] = {{1, 1}, {30, 30}, {48, 48}, {49, 58}, {57, 58}, {58, 58}, {96, 96}, {97, 115},
                          {272, 272}, {273, 272}, {330, 272}, {900, 272}};
    for (const Case& c : cases) {
        EXPECT_EQ(FontAtlas::AnimatedRasterSize(c.asked), c.raster) << c.asked;
    }
}

}
}
