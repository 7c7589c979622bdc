#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

/// Registers the control options' component types by the names scene files use.
void RegisterControlsComponents(engine::ComponentRegistry& registry);

}
