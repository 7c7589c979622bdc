#include "game/riding/RidingComponents.h"

#include "game/riding/CameraFollow2D.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/TyreSound.h"

namespace game {

void RegisterRidingComponents(engine::ComponentRegistry& registry) {
    registry.Register<SmoothFollow>("SmoothFollow");
    registry.Register<CameraFollow2D>("CameraFollow2D");
    registry.Register<TyreSound>("TyreSound");
}

}
