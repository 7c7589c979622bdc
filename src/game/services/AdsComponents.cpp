/*
 * Maps the string "AdsManager" to the component class in the given registry.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsComponents.h"

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager");
}

}
