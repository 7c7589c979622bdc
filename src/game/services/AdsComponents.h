#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the advertising manager's component type by the name scene files use.
void RegisterAdsComponents(engine::ComponentRegistry& registry);

}
