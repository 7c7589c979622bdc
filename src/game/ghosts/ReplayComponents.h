#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the replay viewer's component by the name scene files use.
void RegisterReplayComponents(engine::ComponentRegistry& registry);

} // namespace game
