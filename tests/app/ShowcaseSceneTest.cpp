/*
 * Loads the showcase test scene in two ways. The fixture test clicks a button and follows the
 * panel's alpha through simulated time. The screenshot test builds its own engine on a hidden
 * window, because it needs a real GL renderer to read pixels from, and it skips itself where the
 * window or the renderer cannot start.
 */
#include "SceneTest.h"

#include "app/GameSetup.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::filesystem::path Showcase() {
    return testing_support::TestDataDir() / "scenes" / "showcase.json";
}

class ShowcaseSceneTest : public testing_support::SceneTest {};

TEST_F(ShowcaseSceneTest, TheButtonFadesThePanelOut) {
    engine->scenes().LoadSceneFile(Showcase());
    Step(2);
    auto& group = ComponentOf<engine::ui::CanvasGroup>("Canvas/Panel");
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    Click("Canvas/Panel/OkButton");
    // The fade must be over within 0.6 simulated seconds of the click.
    Simulate(0.6);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
}

// The frame must show a real picture: many colours, not a blank or one-colour screen.
TEST(ShowcaseScreenshotTest, AFrameOfTheTestSceneIsNeitherBlankNorOneColour) {
    engine::platform::WindowSettings settings;
    settings.hidden = true;
    auto window = engine::platform::Window::Create(settings);
    if (!window) {
        GTEST_SKIP() << "no GL context here";
    }
    testing_support::TempDir data;
    engine::EngineConfig config;
    config.dataDir = data.path();
    config.assetsDir = testing_support::AssetsDir();
    engine::Engine engine(config);
    app::RegisterComponents(engine.registry());
    engine.application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
    app::AddSubsystems(engine, window.get());
    auto* renderer = engine.GetSubsystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    if (renderer->isNull()) {
        GTEST_SKIP() << "the GL renderer could not start";
    }
    engine.scenes().LoadSceneFile(Showcase());
    for (int i = 0; i < 10; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    engine::Image frame;
    ASSERT_TRUE(renderer->ReadFrame(frame));
    ASSERT_GT(frame.width, 0);
    std::set<std::uint32_t> colours;
    // Steps 28 bytes, which is every seventh pixel at four bytes each; the bound keeps a whole
    // pixel inside the buffer.
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4 * 7) {
        // Packs red, green and blue into one number and leaves alpha out: 255, 128, 0 becomes
        // 0xFF8000.
        colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);
    if (const char* dir = std::getenv("STUNTLINE_SCREENSHOTS")) {
        renderer->SaveScreenshot(std::filesystem::path(dir) / "showcase.png");
    }
}

}
