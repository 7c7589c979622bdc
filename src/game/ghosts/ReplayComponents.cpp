/*
 * Binds the name ReplayViewer to the component type of that name in the registry passed in.
 */
#include "game/ghosts/ReplayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ghosts/ReplayViewer.h"

namespace game {

void RegisterReplayComponents(engine::ComponentRegistry& registry) {
    registry.Register<ReplayViewer>("ReplayViewer");
}

} // namespace game
