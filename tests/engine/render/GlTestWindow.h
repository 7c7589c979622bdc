#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

#include <filesystem>
#include <memory>

namespace engine::testing_gl {

/// A hidden window of this size with a context of `api`, or null where none can be made here (the tests
/// that need one skip).
std::unique_ptr<platform::Window> HiddenWindow(int width, int height,
                                               platform::GraphicsApi api = platform::GraphicsApi::OpenGL33Core);

/// A headless-stepped engine keeping its data in `dataDir` and drawing into `window` through a GlRenderer
/// it holds (`GetSubsystem<GlRenderer>()`; check `valid()`).
std::unique_ptr<Engine> EngineDrawingInto(platform::Window& window, const std::filesystem::path& dataDir);

}
