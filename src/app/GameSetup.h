#pragma once

#include "engine/core/Engine.h"

#include <filesystem>

namespace app {

/// Where the game's assets are: $STUNTLINE_ASSETS, else the folder this build was made from.
std::filesystem::path DefaultAssetsDir();

/// Registers every component type that scene files may name, engine and game alike.
void RegisterComponents(engine::ComponentRegistry& registry);

/// Adds the engine's subsystems in the order their hooks must run (physics before drawing).
void AddSubsystems(engine::Engine& engine);

}
