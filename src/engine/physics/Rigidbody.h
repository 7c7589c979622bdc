#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

/// Puts its object (and the colliders on it and below it) under physics. Fields may be changed at any time;
/// they reach the simulation before the next step, or at once when one of the operations below is called.
class Rigidbody : public Component {
public:
    /// Kilograms, above 0.
    float mass = 1.0f;
    /// Per second: linear speed is divided by (1 + drag × step) every step.
    float drag = 0.0f;
    /// Per second, as drag for the spin.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its transform (or MovePosition), pushing dynamic bodies; forces do nothing.
    bool isKinematic = false;
    /// Freeze flags per world axis.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Radians per second.
    float maxAngularVelocity = 7.0f;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    /// True: the centre of mass comes from the colliders; false: `centerOfMass` holds it.
    bool automaticCenterOfMass = true;
    /// In the object's local space, metres.
    Vector3 centerOfMass{0.0f};

    static void Describe(TypeBuilder<Rigidbody>& type);
    /// Brings changed fields to the simulation now rather than before the next step.
    void ApplyChanges() { Sync(); }

    /// At the centre of mass, m/s.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// All three rotation freeze flags at once.
    bool freezeRotation() const { return HasFlags(constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    /// World-space force; Force and Acceleration act over the next step, Impulse and VelocityChange at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force along the object's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// World-space torque, newton-metres (radians per second for VelocityChange).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A world-space force at a world point: it also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// Velocity of a world point moving with the body, m/s.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// The body's placement as the simulation has it (the object's, which may lag a moved transform).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    /// World space, metres.
    Vector3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    /// Brings changed fields to the simulation; false when not in a world.
    bool Sync() const;

    PhysicsWorld* m_world = nullptr;
    /// The simulation's body; 0 when not in a world.
    std::uint32_t m_body = 0;
    // Kept while not in a world, given to the body when it joins one.
    Vector3 m_velocity{0.0f};
    Vector3 m_angularVelocity{0.0f};
};

}
