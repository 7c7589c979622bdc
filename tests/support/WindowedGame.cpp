/*
 * Sets up a game that renders into a hidden window, and reads frames back for checks or
 * screenshots. The window comes first, then the engine and its subsystems, and last the renderer
 * is looked up.
 */
#include "WindowedGame.h"

#include "ClassWideState.h"

#include "app/GameSetup.h"
#include "game/state/DataStore.h"

#include <cstdlib>
#include <set>

namespace testing_support {

void WindowedGame::SetUp() {
    engine::platform::WindowSettings settings;
    settings.hidden = true;
    settings.width = m_width;
    settings.height = m_height;
    window = engine::platform::Window::Create(settings);
    if (!window) {
        // Skipping returns from SetUp and the test body does not run, but TearDown still does,
        // with no game.
        GTEST_SKIP() << "no GL context here";
    }
    engine::EngineConfig config;
    config.dataDir = data.path();
    config.assetsDir = AssetsDir();
    game = std::make_unique<engine::Engine>(config);
    app::RegisterComponents(game->registry());
    game->application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
    app::AddSubsystems(*game, window.get());
    renderer = game->GetSubsystem<engine::Renderer>();
    if (!renderer || renderer->isNull()) {
        GTEST_SKIP() << "the GL renderer could not start";
    }
    // Comes after the subsystems are added, so it replaces any record they put in memory.
    ResetClassWideState();
    game::DataStore::saveData.isTutorialComplete = true;
}

void WindowedGame::TearDown() {
    // The window outlives the game, whose subsystems were given a pointer to it.
    game.reset();
    ResetClassWideState();
}

std::size_t WindowedGame::ColoursOnScreen(std::size_t stride) {
    engine::Image frame;
    EXPECT_TRUE(renderer->ReadFrame(frame));
    std::set<std::uint32_t> colours;
    // Four bytes a pixel: a stride of 10 moves 40 bytes. The stride must be at least 1 for the
    // loop to advance.
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4 * stride) {
        colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
    }
    return colours.size();
}

void WindowedGame::SaveShot(const std::string& name) {
    if (const char* dir = std::getenv("STUNTLINE_SCREENSHOTS")) {
        renderer->SaveScreenshot(std::filesystem::path(dir) / (name + ".png"));
    }
}

}
