/*
 * Gives render tests a window that never shows and an engine, told to run headless, whose renderer
 * draws into that window.
 */
#include "GlTestWindow.h"

#include "engine/render/GlRenderer.h"

namespace engine::testing_gl {

std::unique_ptr<platform::Window> HiddenWindow(int width, int height, platform::GraphicsApi api) {
    platform::WindowSettings settings;
    settings.hidden = true;
    settings.width = width;
    settings.height = height;
    settings.api = api;
    return platform::Window::Create(settings);
}

std::unique_ptr<Engine> EngineDrawingInto(platform::Window& window, const std::filesystem::path& dataDir) {
    EngineConfig config;
    config.dataDir = dataDir;
    config.headless = true;
    auto engine = std::make_unique<Engine>(config);
    // The renderer gets the caller's window by reference, so the caller keeps ownership.
    engine->AddSubsystem<GlRenderer>(window);
    return engine;
}

}
