/*
 * Ties each component class to the string that scene data uses for it. A new hazard needs both its
 * header included above and a line in the function below, since registration is by explicit type.
 */
#include "game/riding/hazards/HazardComponents.h"

#include "game/riding/hazards/AddForce.h"
#include "game/riding/hazards/AudioEffect.h"
#include "game/riding/hazards/BikeBreak.h"
#include "game/riding/hazards/BikeControl.h"
#include "game/riding/hazards/BikeMove.h"
#include "game/riding/hazards/BoxMove.h"
#include "game/riding/hazards/CameraChange.h"
#include "game/riding/hazards/CarrierMove.h"
#include "game/riding/hazards/ChAnim.h"
#include "game/riding/hazards/EnableButton.h"
#include "game/riding/hazards/GameOver.h"
#include "game/riding/hazards/NewPos.h"
#include "game/riding/hazards/ParentPlayer.h"
#include "game/riding/hazards/ParticleOn.h"
#include "game/riding/hazards/PointLightAnim.h"
#include "game/riding/hazards/RigidBodySet.h"
#include "game/riding/hazards/RockFall.h"
#include "game/riding/hazards/ShakeEffect.h"
#include "game/riding/hazards/ShipControl.h"
#include "game/riding/hazards/ShipDestroy.h"
#include "game/riding/hazards/StopGame.h"

namespace game {

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
    // The string is independent of the class name, so a class can be renamed in code as long as
    // its string stays the same.
    registry.Register<AddForce>("AddForce");
    registry.Register<AudioEffect>("AudioEffect");
    registry.Register<BikeBreak>("BikeBreak");
    registry.Register<BikeControl>("BikeControl");
    registry.Register<BikeMove>("BikeMove");
    registry.Register<BoxMove>("BoxMove");
    registry.Register<CameraChange>("CameraChange");
    // Works with `BikeControl`, which makes the vehicle a child of its own object; this component
    // sees that through the parent chain and starts moving.
    registry.Register<CarrierMove>("CarrierMove");
    registry.Register<ChAnim>("ChAnim");
    registry.Register<EnableButton>("EnableButton");
    registry.Register<GameOver>("GameOver");
    registry.Register<NewPos>("NewPos");
    // Unlike `BikeControl`, it makes the chassis kinematic and leaves the player's control flag
    // alone.
    registry.Register<ParentPlayer>("ParentPlayer");
    registry.Register<ParticleOn>("ParticleOn");
    registry.Register<PointLightAnim>("PointLightAnim");
    // This and `RockFall` leave their box on, so each new entry applies their settings again.
    registry.Register<RigidBodySet>("RigidBodySet");
    registry.Register<RockFall>("RockFall");
    registry.Register<ShakeEffect>("ShakeEffect");
    registry.Register<ShipControl>("ShipControl");
    registry.Register<ShipDestroy>("ShipDestroy");
    registry.Register<StopGame>("StopGame");
}

}
