/*
 * Ties each riding component type to the string that scene files name it by, then passes the same
 * registry on to the controls registration, so one call covers both groups. The strings are a
 * contract with scene data: when a class is renamed, its string must stay or existing scenes no
 * longer match.
 */
#include "game/riding/RidingComponents.h"

#include "game/riding/BodyTrigger.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Checkpoint.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/PlayerSelect.h"
#include "game/riding/SandboxStart.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/TrackCollider.h"
#include "game/riding/TyreSound.h"
#include "game/riding/controls/ControlsComponents.h"

namespace game {

void RegisterRidingComponents(engine::ComponentRegistry& registry) {
    registry.Register<SmoothFollow>("SmoothFollow");
    registry.Register<CameraFollow2D>("CameraFollow2D");
    registry.Register<TyreSound>("TyreSound");
    registry.Register<Motorcycle_Controller>("Motorcycle_Controller");
    registry.Register<Checkpoint>("Checkpoint");
    registry.Register<BodyTrigger>("BodyTrigger");
    registry.Register<PlayerSelect>("PlayerSelect");
    registry.Register<TrackCollider>("TrackCollider");
    registry.Register<SandboxStart>("SandboxStart");
    RegisterControlsComponents(registry);
}

}
