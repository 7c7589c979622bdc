#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the map and showroom components by the names scene files use: "LevelSelection",
/// "QuickLoadLevel", "VehicleSelection", "PlayerUnlock", "PathFollower", "SceneLink" and
/// "DataStoreFallback".
void RegisterMenusComponents(engine::ComponentRegistry& registry);

}
