#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

/// Registers the rewards subsystem's component types by the names scene files use.
void RegisterRewardsComponents(engine::ComponentRegistry& registry);

} // namespace game
