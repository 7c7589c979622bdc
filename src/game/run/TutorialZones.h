#pragma once

namespace engine {
class Engine;
class GameObject;
}

namespace game {

/// The rider's body entered `zone`: if it is one of the tutorial's zones ("AccelerateTrigger",
/// "JumpTrigger", "BreakTrigger", "FlipTrigger") and the "Canvas" object has a Tutorial, the zone's box
/// collider is disabled (each zone fires once) and the matching step begins. Without a Tutorial the zones
/// are ignored and keep their colliders.
void FireTutorialZone(engine::Engine& engine, engine::GameObject& zone);

}
