#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

/// Registers the game-services component types by the names scene files use.
void RegisterGameServiceComponents(engine::ComponentRegistry& registry);

}
