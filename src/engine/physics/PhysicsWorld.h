#pragma once

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace engine {

class Collider;
class Component;
class ConfigurableJoint;
class Joint;
class PhysicsSimulation;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// World space, metres.
    Vector3 point{0.0f};
    /// Unit normal of the surface hit, facing the ray.
    Vector3 normal{0.0f};
    /// Metres from the ray's origin.
    float distance = 0.0f;
    Collider* collider = nullptr;

    /// The body the collider moves with, or null.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// The rigid-body world of the scene objects. Each fixed step it pushes moved transforms and changed settings
/// to the simulation, steps it once, writes the dynamic bodies' poses back to their objects (parents first)
/// and then reports that step's contacts to the components of both objects (and of the objects of their
/// Rigidbodies): trigger enter, then stay on every later step, then exit when the overlap ends or a side
/// goes away; collision enter once per touch. Find it with `engine().GetSubsystem<PhysicsWorld>()`.
class PhysicsWorld : public Subsystem {
public:
    /// A mask that takes every layer.
    static constexpr std::uint32_t kAllLayers = engine::kAllLayers;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// m/s², default (0, -9.81, 0).
    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    /// Whether queries see triggers when they leave it to this setting.
    bool queriesHitTriggers = true;

    /// Layers 0..31 (SceneManager::LayerFromName); may change at any time, pairs already touching included.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    /// Lasts while both colliders stay enabled.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    /// The nearest collider on a layer of the mask along the ray; colliders the ray starts inside are not
    /// hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Vector3& origin, const Vector3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// The simulation underneath, for tools and measurements.
    PhysicsSimulation& simulation();

    void FrameBegin() override;
    void FixedStep(float fixedDeltaTime) override;
    void SceneUnloading(Scene& scene) override;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;

    /// The world of a component's engine; null (logged once) when the engine has none.
    static PhysicsWorld* Of(const Component& component);
    void MarkDirty(Collider& collider);
    void MarkDirty(Joint& joint);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void Rebuild(Collider& collider);
    /// Builds the colliders that wait for it, on the bodies they now belong to.
    void RebuildColliders();
    struct ColliderEntry;
    /// Takes a collider's shape out of the simulation and reports the trigger contacts that ends.
    void DropShape(ColliderEntry& entry);
    void Rebuild(Joint& joint);
    /// Brings a body's changed fields to the simulation.
    void PushSettings(Rigidbody& body);
    void SetPendingPose(Rigidbody& body, const Vector3* position, const Quaternion* rotation);
    Rigidbody* AttachedRigidbody(const Collider& collider) const;
    bool Holds(const Joint& joint) const;

    struct State;
    std::unique_ptr<State> m_state;
};

}
