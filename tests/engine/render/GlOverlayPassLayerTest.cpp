#include "engine/render/gl/GlOverlayPass.h"

#include "GlTestWindow.h"
#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// What a level's heads-up display shows, as the parts that change from frame to frame.
struct Hud {
    std::string clock = "0:12.34";
    std::string count = "3";
    float pillX = 10;
    bool counter = true;
    bool go = false;
    float scroll = 0;
    Vector4 listClip{200, 90, 110, 60};
    float veilAlpha = 0.5f;
};

/// The layer's pictures against the same lists drawn straight onto the screen, over a picture that
/// changes from pixel to pixel as the 3D image does.
class GlOverlayLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = testing_gl::HiddenWindow(kWidth, kHeight);
        if (!m_window) {
            GTEST_SKIP() << "no GL context can be made here";
        }
        const bool es = m_window->api() == platform::GraphicsApi::OpenGLES30;
        m_textures = std::make_unique<gl::GlTextureCache>();
        for (gl::GlOverlayPass* pass : {&m_scene, &m_layered, &m_direct}) {
            ASSERT_TRUE(pass->Init(es));
        }
        ASSERT_TRUE(m_fonts.LoadDefaults({}));
        auto picture = std::make_shared<Image>();
        picture->width = 40;
        picture->height = 24;
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                const auto r = static_cast<std::uint8_t>(x * 6), g = static_cast<std::uint8_t>(y * 10);
                picture->rgba.insert(picture->rgba.end(), {r, g, static_cast<std::uint8_t>(((x ^ y) & 3) * 60), 255});
            }
        }
        m_picture = picture;
    }
    DrawList2D Build(const Hud& hud) {
        DrawList2D list;
        ui::UiPainter painter(list, m_fonts, m_sprites);
        ui::Affine2 toScreen(1.0f);
        toScreen[1][1] = -1.0f;
        toScreen[2][1] = static_cast<float>(kHeight);
        painter.SetTransform(toScreen);
        ui::TextStyle bold;
        bold.fontStyle = ui::FontStyle::Bold;
        const Color panel{0.1f, 0.12f, 0.17f, 0.94f};
        const ui::Rect clock{hud.pillX, 130, 120, 36};
        painter.ShadowShape(ui::ShapeKind::Rounded, {clock.x, clock.y - 4, clock.width, clock.height}, 18, 8,
                            Color(0, 0, 0, 0.35f), &clock);
        painter.FillShape(ui::ShapeKind::Rounded, clock, 18, panel);
        painter.DrawText(hud.clock, {clock.x + 12, clock.y, 100, clock.height}, 24, bold, Color(1, 1, 1, 1));
        if (hud.counter) {
            const ui::Rect counter{250, 130, 60, 36};
            painter.ShadowShape(ui::ShapeKind::Rounded, {counter.x, counter.y - 4, counter.width, counter.height},
                                18, 8, Color(0, 0, 0, 0.35f), &counter);
            painter.FillShape(ui::ShapeKind::Rounded, counter, 18, panel);
            painter.DrawText(hud.count, {counter.x + 20, counter.y, 40, counter.height}, 24, bold,
                             Color(1, 0.8f, 0.2f, 1));
        }
        // A veil over the 3D image: what shows through it is the picture beneath. The text that comes and
        // goes lies on it, so its old place is still copied to the screen once it has gone.
        painter.FillShape(ui::ShapeKind::Rounded, {10, 10, 150, 50}, 12, Color(0.9f, 0.3f, 0.1f, hud.veilAlpha));
        if (hud.go) {
            painter.DrawText("GO!", {40, 15, 100, 40}, 32, bold, Color(0.3f, 1, 0.4f, 0.9f));
        }
        // A scrolled list inside its clip rectangle (screen pixels from the top-left).
        painter.SetClip(hud.listClip);
        for (int row = 0; row < 4; ++row) {
            const float top = 95.0f + row * 22.0f - hud.scroll;
            painter.FillShape(ui::ShapeKind::Rounded, {205, static_cast<float>(kHeight) - top - 18, 100, 18}, 6,
                              Color(0.2f, 0.5f, 0.8f, 0.8f));
        }
        painter.SetClip({0, 0, -1, -1});
        return list;
    }

    /// One frame: the picture over the whole screen, then the list by `pass`; the screen read back.
    Image Frame(gl::GlOverlayPass& pass, const DrawList2D& list, bool layered, int width = kWidth,
                int height = kHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        DrawList2D scene;
        scene.AddQuad({0, 0, static_cast<float>(width), static_cast<float>(height)}, Color(1, 1, 1, 1), m_picture);
        m_scene.Draw(scene, width, height, *m_textures);
        pass.Draw(list, width, height, *m_textures, layered);
        Image image;
        image.width = kWidth;
        image.height = kHeight;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        image.rgba.resize(rows.size());
        const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y) {
            std::copy_n(rows.data() + static_cast<std::size_t>(kHeight - 1 - y) * stride, stride,
                        image.rgba.data() + static_cast<std::size_t>(y) * stride);
        }
        return image;
    }
    /// Largest change of a colour channel between the two, in the `width` x `height` part GL drew at
    /// the bottom-left of the window.
    static int MaxDifference(const Image& a, const Image& b, int width = kWidth, int height = kHeight) {
        int most = 0;
        for (int y = kHeight - height; y < kHeight; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                for (int c = 0; c < 3; ++c) {
                    most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[i + c]));
                }
            }
        }
        return most;
    }

    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<gl::GlTextureCache> m_textures;
    gl::GlOverlayPass m_scene;
    gl::GlOverlayPass m_layered;
    gl::GlOverlayPass m_direct;
    ui::FontAtlas m_fonts;
    ui::SpriteLibrary m_sprites{""};
    ImageRef m_picture;
};

TEST_F(GlOverlayLayerTest, TheScreenThroughTheLayerMatchesDrawingDirectlyFrameAfterFrame) {
    /// Some: a part, under half of everything; Any: some or all, as the list's commands fall.
    enum class Redrawn { Nothing, Some, Any, All };
    struct Step {
        const char* name;
        std::function<void(Hud&)> change;
        Redrawn redrawn;
    };
    const Step steps[] = {
        {"the first frame", [](Hud&) {}, Redrawn::All},
        {"nothing changes", [](Hud&) {}, Redrawn::Nothing},
        {"the clock ticks", [](Hud& h) { h.clock = "0:12.35"; }, Redrawn::Some},
        {"the clock gains a digit", [](Hud& h) { h.clock = "0:112.35"; }, Redrawn::Some},
        {"the counter changes", [](Hud& h) { h.count = "4"; }, Redrawn::Some},
        {"still nothing changes", [](Hud&) {}, Redrawn::Nothing},
        {"the clock's pill moves", [](Hud& h) { h.pillX = 24; }, Redrawn::Some},
        // Where it was is still in the cells the layer copies.
        {"the clock's pill moves a little", [](Hud& h) { h.pillX = 27; }, Redrawn::Some},
        {"a text appears and a pill goes", [](Hud& h) { h.go = true; h.counter = false; }, Redrawn::Any},
        {"the text goes", [](Hud& h) { h.go = false; }, Redrawn::Any},
        {"the clipped list scrolls", [](Hud& h) { h.scroll = 7; }, Redrawn::Some},
        {"its clip rectangle grows", [](Hud& h) { h.listClip.w = 80; }, Redrawn::Some},
        {"the veil gets fainter", [](Hud& h) { h.veilAlpha = 0.25f; }, Redrawn::Some},
        // Its place is cleared and nothing else is there to draw again.
        {"the veil fades out", [](Hud& h) { h.veilAlpha = 0.0f; }, Redrawn::Nothing},
        {"the pill comes back", [](Hud& h) { h.counter = true; }, Redrawn::Any},
    };
    // The font bakes a glyph the first time it is drawn, a new atlas for every command that samples it:
    // a level bakes its digits at its start.
    Hud every;
    every.clock = "0123456789:.GO!";
    Build(every);
    Hud hud;
    std::int64_t everything = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(hud);
        const DrawList2D list = Build(hud);
        const Image layered = Frame(m_layered, list, true);
        ASSERT_TRUE(m_layered.layered());
        const Image direct = Frame(m_direct, list, false);
        EXPECT_LE(MaxDifference(layered, direct), 2);
        const std::int64_t redrawn = m_layered.redrawnPixels();
        switch (step.redrawn) {
        case Redrawn::Nothing:
            EXPECT_EQ(redrawn, 0);
            break;
        case Redrawn::Some:
            EXPECT_GT(redrawn, 0);
            EXPECT_LT(redrawn, everything / 2);
            break;
        case Redrawn::Any:
            EXPECT_GT(redrawn, 0);
            EXPECT_LE(redrawn, m_direct.blendedPixels());
            break;
        case Redrawn::All:
            EXPECT_EQ(redrawn, m_direct.blendedPixels());
            everything = redrawn;
            break;
        }
        // What the layer blends is what it drew again and its copy, never less than what is on screen.
        EXPECT_EQ(m_layered.blendedPixels() - redrawn > 0, m_direct.blendedPixels() > 0);
    }
}

TEST_F(GlOverlayLayerTest, ANewSizeRemakesTheLayer) {
    Hud hud;
    const DrawList2D list = Build(hud);
    Frame(m_layered, list, true);
    Frame(m_layered, list, true);
    ASSERT_EQ(m_layered.redrawnPixels(), 0);
    const int width = 240, height = 150;
    const Image layered = Frame(m_layered, list, true, width, height);
    EXPECT_TRUE(m_layered.layered());
    EXPECT_GT(m_layered.redrawnPixels(), 0) << "the same list, drawn into a new layer";
    const Image direct = Frame(m_direct, list, false, width, height);
    EXPECT_LE(MaxDifference(layered, direct, width, height), 2);
    // And back: the first size's pixels are not kept either.
    const Image back = Frame(m_layered, list, true);
    EXPECT_LE(MaxDifference(back, Frame(m_direct, list, false)), 2);
}

TEST_F(GlOverlayLayerTest, WhereNoLayerCanBeMadeTheListIsDrawnDirectlyAndThatIsLoggedOnce) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](const LogLine& line) { lines.push_back(line.text); });
    // Wider than any texture may be: the window shows the left part of it.
    const DrawList2D list = Build(Hud{});
    const Image fallback = Frame(m_layered, list, true, most + 1, kHeight);
    EXPECT_FALSE(m_layered.layered());
    EXPECT_EQ(m_layered.redrawnPixels(), 0);
    EXPECT_LE(MaxDifference(fallback, Frame(m_direct, list, false, most + 1, kHeight)), 0);
    Frame(m_layered, list, true, most + 1, kHeight);
    Log::RemoveSink(sink);
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& text) {
        return text.find("no interface layer") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
    // At a size it can make, the layer is back.
    const Image layered = Frame(m_layered, list, true);
    EXPECT_TRUE(m_layered.layered());
    EXPECT_LE(MaxDifference(layered, Frame(m_direct, list, false)), 2);
}

TEST_F(GlOverlayLayerTest, AnInterfaceThatChangesAllOverEveryFrameIsDrawnDirectlyForAWhile) {
    // A menu's backdrop fading over the whole screen, then holding still.
    const auto list = [](float alpha) {
        DrawList2D l;
        l.AddQuad({0, 0, kWidth, kHeight}, Color(0.1f, 0.2f, 0.4f, alpha));
        l.AddQuad({100, 60, 120, 40}, Color(1, 1, 1, 1));
        return l;
    };
    std::vector<bool> layered;
    for (int frame = 0; frame < 8; ++frame) {
        const DrawList2D fading = list(0.1f + 0.05f * static_cast<float>(frame));
        const Image through = Frame(m_layered, fading, true);
        layered.push_back(m_layered.layered());
        EXPECT_LE(MaxDifference(through, Frame(m_direct, fading, false)), 2) << frame;
    }
    EXPECT_EQ(layered, (std::vector<bool>{true, true, true, true, false, false, false, false}));
    // Held still, the layer comes back after its pause and then redraws nothing.
    const DrawList2D still = list(0.5f);
    int frames = 0;
    while (!m_layered.layered() && frames < 200) {
        Frame(m_layered, still, true);
        ++frames;
    }
    EXPECT_LE(frames, 61);
    const Image through = Frame(m_layered, still, true);
    EXPECT_TRUE(m_layered.layered());
    EXPECT_EQ(m_layered.redrawnPixels(), 0);
    EXPECT_LE(MaxDifference(through, Frame(m_direct, still, false)), 2);
}

/// The renderer keeps the interface in the layer on a software rasteriser: the level's picture with its
/// display looks as it does drawn directly, and a frame that changed nothing redraws nothing.
TEST(GlRendererOverlayLayerTest, ALevelFrameLooksTheSameThroughTheLayer) {
    auto window = testing_gl::HiddenWindow(kWidth, kHeight);
    if (!window) {
        GTEST_SKIP() << "no GL context can be made here";
    }
    testing_support::TempDir dir;
    const auto built = testing_gl::EngineDrawingInto(*window, dir.path());
    Engine& engine = *built;
    auto& renderer = *engine.GetSubsystem<GlRenderer>();
    ASSERT_TRUE(renderer.valid());
    if (!IsSoftwareRasteriser(renderer.machine().rendererName)) {
        GTEST_SKIP() << "a GPU draws the interface directly";
    }
    renderer.quality().SetQualityLevel(1);
    auto* camera = engine.CreateGameObject("Main Camera").AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.7f, 0.9f, 1.0f);
    DrawList2D list;
    list.AddQuad({20, 20, 120, 40}, Color(0.1f, 0.1f, 0.1f, 0.6f));
    list.AddQuad({200, 100, 60, 60}, Color(1, 0.5f, 0, 1));
    renderer.SetOverlay(&list);
    const auto frame = [&] {
        engine.RunFrames(1);
        Image image;
        EXPECT_TRUE(renderer.ReadFrame(image));
        return image;
    };
    frame();
    const Image layered = frame();
    const std::int64_t copied = renderer.stats().overlayBlendedPixels;
    renderer.AllowOverlayLayer(false);
    const Image direct = frame();
    EXPECT_EQ(renderer.stats().overlayBlendedPixels, 120 * 40 + 60 * 60);
    int most = 0;
    for (std::size_t i = 0; i < layered.rgba.size(); ++i) {
        most = std::max(most, std::abs(layered.rgba[i] - direct.rgba[i]));
    }
    EXPECT_LE(most, 2);
    // Nothing changed: the layer's copy is all it blended, the 16-pixel cells under the two quads.
    EXPECT_EQ(copied, (144 - 16) * (64 - 16) + (272 - 192) * (160 - 96));
    renderer.SetOverlay(nullptr);
    engine.Shutdown();
}

}
}
