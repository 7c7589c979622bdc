#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider",
/// "MeshCollider", "HingeJoint" and "ConfigurableJoint" for scene files.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}
