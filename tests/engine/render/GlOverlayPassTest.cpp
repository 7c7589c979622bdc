/*
 * Draws small interface lists through the whole renderer, over a frame cleared to one flat colour,
 * and judges them by the pixels read back and by the renderer's count of blended overlay pixels.
 * The fixture's engine gets a camera and no other objects, so what differs between two images of a
 * test comes from the lists. Each test builds its lists, with Panel or by hand, and passes them to
 * Draw, which runs one frame for each; the stats have to be read before the next frame replaces
 * them.
 */
#include "engine/render/GlRenderer.h"

#include "GlTestWindow.h"
#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

/// Interface panels as the level's heads-up display draws them, over a plain sky-blue image.
class GlOverlayPassTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    static constexpr Color kSky{0.55f, 0.7f, 0.9f, 1.0f};

    void SetUp() override {
        m_window = testing_gl::HiddenWindow(kWidth, kHeight);
        if (!m_window) {
            GTEST_SKIP() << "no GL context can be made here";
        }
        m_engine = testing_gl::EngineDrawingInto(*m_window, m_dir.path());
        m_renderer = m_engine->GetSubsystem<GlRenderer>();
        ASSERT_TRUE(m_renderer->valid());
        m_renderer->quality().SetQualityLevel(1);
        // These measure what drawing the list directly blends; the layer has its own tests.
        m_renderer->AllowOverlayLayer(false);
        GameObject& cameraObject = m_engine->CreateGameObject("Main Camera");
        auto* camera = cameraObject.AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = kSky;
        ASSERT_TRUE(m_fonts.LoadDefaults({}));
    }
    void TearDown() override {
        // The engine is still null when SetUp skipped for want of a GL context, since TearDown
        // runs even then.
        if (m_engine) {
            m_renderer->SetOverlay(nullptr);
            m_engine->Shutdown();
        }
    }

    /// A pill panel with its soft shadow 8 units below and a "0" on it, in pixels (y down); `hideShadow`
    /// tells the painter the panel hides the shadow under it.
    DrawList2D Panel(const Color& panel, const Color& shadow, bool hideShadow) {
        DrawList2D list;
        ui::UiPainter painter(list, m_fonts, m_sprites);
        // Element space y up, as the canvas gives it: flip the screen.
        ui::Affine2 toScreen(1.0f);
        toScreen[1][1] = -1.0f;
        // This gives y' = 180 - y: the panel's 90 to 150 becomes image rows 30 to 90, and its
        // shadow, 8 lower, rows 38 to 98 before the soft edge.
        toScreen[2][1] = static_cast<float>(kHeight);
        painter.SetTransform(toScreen);
        const ui::Rect rect{40, 90, 200, 60};
        const ui::Rect shadowRect{rect.x, rect.y - 8, rect.width, rect.height};
        painter.ShadowShape(ui::ShapeKind::Rounded, shadowRect, 30, 16, shadow, hideShadow ? &rect : nullptr);
        painter.FillShape(ui::ShapeKind::Rounded, rect, 30, panel);
        ui::TextStyle style;
        style.fontStyle = ui::FontStyle::Bold;
        painter.DrawText("0", {rect.x + 20, rect.y, 60, rect.height}, 40, style, Color(1, 1, 1, 1));
        return list;
    }

    Image Draw(const DrawList2D& list) {
        // Set anew before every frame, so a list from an earlier call, often a temporary that has
        // ended by now, is not drawn again.
        m_renderer->SetOverlay(&list);
        m_engine->RunFrames(1);
        Image image;
        EXPECT_TRUE(m_renderer->ReadFrame(image));
        return image;
    }
    static Rgb Pixel(const Image& image, int x, int y) {
        // Rows run from the top, four bytes to a pixel: in a 320-wide image (5, 5) starts at byte
        // (5 * 320 + 5) * 4 = 6420.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    static int Difference(Rgb a, Rgb b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    // Walks the size of `a` and reads `b` at the same places, so `b` must be at least as large.
    // Alpha is not compared.
    static int MaxDifference(const Image& a, const Image& b) {
        int most = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                most = std::max(most, Difference(Pixel(a, x, y), Pixel(b, x, y)));
            }
        }
        return most;
    }

    // Members are destroyed in reverse order: the engine goes before the window it draws into and
    // the directory it was given.
    testing_support::TempDir m_dir;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<Engine> m_engine;
    GlRenderer* m_renderer = nullptr;
    ui::FontAtlas m_fonts;
    ui::SpriteLibrary m_sprites{""};
};

TEST_F(GlOverlayPassTest, APanelOverItsShadowLooksAsBeforeForFarFewerBlendedPixels) {
    struct Case {
        const char* name;
        float panelAlpha;
        /// Largest change of a channel anywhere: what showed of the shadow through the panel.
        int tolerance;
    };
    // At 0.94 the panel lets 6% through. The shadow darkens the sky's blue, about 230, by up to
    // 0.33 * 230 = 76, of which 0.06 * 76, under 5, can show. An opaque panel leaves only
    // rounding.
    const Case cases[] = {{"opaque", 1.0f, 1}, {"as the level's display", 0.94f, 6}};
    const Color shadow{0, 0, 0, 0.33f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color panel{0.1f, 0.12f, 0.17f, c.panelAlpha};
        const Image before = Draw(Panel(panel, shadow, false));
        const std::int64_t pixelsBefore = m_renderer->stats().overlayBlendedPixels;
        const Image after = Draw(Panel(panel, shadow, true));
        const std::int64_t pixelsAfter = m_renderer->stats().overlayBlendedPixels;
        EXPECT_LE(MaxDifference(before, after), c.tolerance);
        // The panel's colour, the text on it, and the shadow below it.
        const Rgb sky = Pixel(after, 5, 5);
        // Right of the 0, which is laid out in columns 60 to 119. Over bare sky the fainter
        // panel's blue is about 0.94 * 43 + 0.06 * 230 = 54.
        const Rgb inside = Pixel(after, 200, 60);
        EXPECT_LT(inside.b, 60);
        int textPixels = 0;
        for (int y = 30; y < 90; ++y) {
            for (int x = 60; x < 120; ++x) {
                // Only the white text is this red: the panel's red is near 30 and the sky's about
                // 140.
                textPixels += Pixel(after, x, y).r > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(textPixels, 60) << "the white 0 on the panel";
        // Five rows below the panel's edge at 90 and still inside the shadow's rectangle, which
        // ends at 98.
        const Rgb below = Pixel(after, 140, 95);
        EXPECT_LT(below.b, sky.b - 30) << "the shadow under the panel's lower edge";
        EXPECT_LT(pixelsAfter, pixelsBefore * 3 / 4);
        // The panel's rectangle holds 200 * 60 = 12000 pixels before its corners are rounded off.
        EXPECT_GT(pixelsAfter, 10000) << "the panel itself";
    }
}

TEST_F(GlOverlayPassTest, TheShadowAPanelHidesIsNotDrawnUnderIt) {
    // A bright red shadow under a nearly opaque dark panel: drawn, it would tint the panel.
    const Color panel{0.1f, 0.12f, 0.17f, 0.94f};
    const Color red{1, 0, 0, 1};
    const Image drawnUnder = Draw(Panel(panel, red, false));
    const Image left = Draw(Panel(panel, red, true));
    // A fully transparent shadow gives the panel over bare sky, the colour a hidden shadow must
    // leave.
    const Image noShadow = Draw(Panel(panel, Color(0, 0, 0, 0), false));
    const Rgb centre = Pixel(left, 200, 60);
    EXPECT_LE(Difference(centre, Pixel(noShadow, 200, 60)), 1);
    // Solid red takes away the sky's blue of 230, and 6% of that, about 14, shows through the
    // panel.
    EXPECT_GT(Difference(Pixel(drawnUnder, 200, 60), centre), 8);
    // Where the panel does not reach the shadow still shows.
    EXPECT_GT(Pixel(left, 140, 95).r, 200);
}

TEST_F(GlOverlayPassTest, BlendedPixelsCountOnlyWhatLandsOnScreenInsideTheClip) {
    struct Case {
        const char* name;
        Vector4 rect;
        Vector4 clip;
        std::int64_t pixels;
    };
    // A clip of negative size means no clipping. Half off the edge, columns 270 to 319 remain: 50
    // * 50 = 2500. The clip ending at (40, 20) leaves 30 columns and 10 rows of a quad starting at
    // (10, 10).
    const Case cases[] = {
        {"inside", {10, 10, 100, 50}, {0, 0, -1, -1}, 5000},
        {"half off the right edge", {270, 10, 100, 50}, {0, 0, -1, -1}, 2500},
        {"off screen", {400, 10, 100, 50}, {0, 0, -1, -1}, 0},
        {"clipped", {10, 10, 100, 50}, {0, 0, 40, 20}, 30 * 10},
        {"clipped away", {10, 10, 100, 50}, {200, 100, 20, 20}, 0},
    };
    // An empty list gives the draw calls of the frame without an overlay, to be subtracted below.
    Draw(DrawList2D{});
    const int sceneCalls = m_renderer->stats().drawCalls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList2D list;
        list.AddQuad(c.rect, Color(1, 0, 0, 0.5f), nullptr, {0, 0, 1, 1}, c.clip);
        Draw(list);
        EXPECT_EQ(m_renderer->stats().overlayBlendedPixels, c.pixels);
        // What lands nowhere is not drawn at all.
        EXPECT_EQ(m_renderer->stats().drawCalls - sceneCalls, c.pixels > 0 ? 1 : 0);
    }
}

TEST_F(GlOverlayPassTest, PicturesDrawnSmallerStillAverageTheirTexelsAndOthersShowThemExactly) {
    // Black and white stripes two texels wide: shrunk seven times they must read grey, not a stripe.
    auto stripes = std::make_shared<Image>();
    stripes->width = stripes->height = 64;
    stripes->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = stripes->rgba.data() + (y * 64 + x) * 4;
            p[0] = p[1] = p[2] = (x / 2) % 2 ? 255 : 0;
            p[3] = 255;
        }
    }
    DrawList2D list;
    // 64 texels across 9 pixels is about 7 to a pixel, nearly two black and white pairs. The
    // second quad has one texel to a pixel, so one list tests the same image both ways.
    list.AddQuad({10, 10, 9, 9}, Color(1, 1, 1, 1), stripes);
    list.AddQuad({100, 10, 64, 64}, Color(1, 1, 1, 1), stripes);
    const Image image = Draw(list);
    // The quad covers columns 10 to 18; the outermost two are left out.
    for (int x = 11; x < 18; ++x) {
        EXPECT_NEAR(Pixel(image, x, 14).r, 128, 50) << x;
    }
    for (int x = 100; x < 164; ++x) {
        EXPECT_EQ(Pixel(image, x, 40).r, ((x - 100) / 2) % 2 ? 255 : 0) << x;
    }
}

}
}
