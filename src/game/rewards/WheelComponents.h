#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the prize wheel's component types by the names scene files use.
void RegisterWheelComponents(engine::ComponentRegistry& registry);

}
