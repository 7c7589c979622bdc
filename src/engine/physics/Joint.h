#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class PhysicsSimulation;
class Rigidbody;

/// Holds the Rigidbody on its own object to another body (or to the world). Destroying or disabling the
/// component removes the joint at once and the bodies move freely. The bodies' placements when the joint
/// is made are its rest.
class Joint : public Component {
public:
    /// The other body; null holds this one to the world.
    Ref<Rigidbody> connectedBody;
    /// In the object's local space, metres before scale.
    Vector3 anchor{0.0f};
    /// In the object's local space.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    /// False: the two bodies pass through each other.
    bool enableCollision = false;

    /// Call after changing the fields of an enabled joint (or its connected body): a changed anchor, axis,
    /// body, limit or axis freedom makes the joint again from the bodies' placements now; a changed target or
    /// drive alone only updates it (which also happens by itself before every step).
    void ApplyChanges();
    /// True while the joint holds in the simulation.
    bool holds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    friend class PhysicsWorld;
    /// Makes the joint in the simulation; the anchor is in the owner's frame, scale applied. 0 when it
    /// cannot.
    virtual std::uint32_t Create(PhysicsSimulation& simulation, std::uint32_t owner, std::uint32_t connected,
                                 const Vector3& scaledAnchor) = 0;
    /// Brings changed fields to a made joint; called before every step.
    virtual void Refresh(PhysicsSimulation& /*simulation*/, std::uint32_t /*joint*/) {}
    /// True when a field that shapes the joint differs from what it was made with.
    virtual bool Reshaped() const;
    /// Notes the fields the joint is made with.
    virtual void Remember();

    PhysicsWorld* m_world = nullptr;
    std::uint32_t m_joint = 0;

private:
    Rigidbody* m_madeConnected = nullptr;
    Vector3 m_madeAnchor{0.0f};
    Vector3 m_madeAxis{0.0f};
    bool m_madeCollision = false;
};

}
