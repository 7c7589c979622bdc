#include "game/riding/RidingComponents.h"

#include "game/riding/CameraFollow2D.h"
#include "game/riding/SmoothFollow.h"

namespace game {

void RegisterRidingComponents(engine::ComponentRegistry& registry) {
    registry.Register<SmoothFollow>("SmoothFollow");
    registry.Register<CameraFollow2D>("CameraFollow2D");
}

}
