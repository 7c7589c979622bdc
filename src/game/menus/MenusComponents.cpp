/*
 * Binds the menu component classes to the names by which the component registry knows them.
 */
#include "game/menus/MenusComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/menus/DataStoreFallback.h"
#include "game/menus/PlayerNotice.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/PathFollower.h"
#include "game/menus/PlayerUnlock.h"
#include "game/menus/QuickLoadLevel.h"
#include "game/menus/SceneLink.h"
#include "game/menus/VehicleSelection.h"

namespace game {

// Each string is the contract with the scene files: a class may be renamed in C++ alone, but a
// changed string no longer matches scenes that use the old one.
void RegisterMenusComponents(engine::ComponentRegistry& registry) {
    registry.Register<LevelSelection>("LevelSelection");
    registry.Register<QuickLoadLevel>("QuickLoadLevel");
    registry.Register<VehicleSelection>("VehicleSelection");
    registry.Register<PlayerUnlock>("PlayerUnlock");
    registry.Register<PathFollower>("PathFollower");
    registry.Register<SceneLink>("SceneLink");
    registry.Register<DataStoreFallback>("DataStoreFallback");
    registry.Register<PlayerNotice>("PlayerNotice");
}

}
