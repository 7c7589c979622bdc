#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

/// Registers the hazards, scripted props, carrier and spaceship components by the names scene files use.
void RegisterHazardComponents(engine::ComponentRegistry& registry);

}
