#pragma once

#include "engine/core/Engine.h"

#include <filesystem>

namespace engine::platform {
class Window;
}

namespace app {

/// Where the game's assets are: $STUNTLINE_ASSETS, else the folder this build was made from.
std::filesystem::path DefaultAssetsDir();

/// Registers every component type that scene files may name, engine and game alike.
void RegisterComponents(engine::ComponentRegistry& registry);

/// Adds the engine's subsystems in the order their hooks must run: tweens, interface input, physics,
/// sound, interface drawing, then the renderer. With a window the renderer draws into it; without one
/// (headless, or when no GL context could be made) the null renderer stands in. Resets the run's
/// class-wide state first (game::ResetRunState), as a new game starts.
void AddSubsystems(engine::Engine& engine, engine::platform::Window* window = nullptr);

/// AddSubsystems in two halves: everything the window is not needed for, then the renderer. The main loop
/// runs the first half on another thread while it opens the window.
void AddSubsystemsBeforeRenderer(engine::Engine& engine);
void AddRenderer(engine::Engine& engine, engine::platform::Window* window);

}
