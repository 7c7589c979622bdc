#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

/// Registers the riding subsystem's component types by the names scene files use.
void RegisterRidingComponents(engine::ComponentRegistry& registry);

}
