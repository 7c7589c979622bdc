#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ShapeSettings;

/// A shape on its object. Without a Rigidbody on its object or above it, it is static (it may still be moved
/// by moving its object); below a Rigidbody's object it joins that body, with the body's other colliders.
/// The physics layer is the object's layer.
class Collider : public Component {
public:
    /// Reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes.
    bool isTrigger = false;
    /// Centre in the object's local space, metres before the object's scale.
    Vector3 center{0.0f};
    PhysicsMaterial material;

    /// The body the collider moves with; null when static or not in a world.
    Rigidbody* attachedRigidbody() const;
    /// Call after changing the fields of an enabled collider: it is rebuilt before the next step.
    void ApplyChanges();

    /// The shape in this object's frame (no scale): sizes and centre in metres with the object's scale
    /// applied. False when the collider has no usable shape.
    virtual bool BuildShape(ShapeSettings& out) const = 0;

    /// The fields every collider shares, for the Describe of each kind.
    template <class T> static void DescribeCollider(TypeBuilder<T>& type) {
        type.Field("isTrigger", &Collider::isTrigger)
            .Field("center", &Collider::center)
            .Field("material", &Collider::material);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
};

}
