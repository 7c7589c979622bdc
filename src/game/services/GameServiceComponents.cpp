/*
 * Maps the string "GameService" to the component class in the given registry.
 */
#include "game/services/GameServiceComponents.h"

#include "game/services/GameService.h"

namespace game {

void RegisterGameServiceComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameService>("GameService");
}

}
