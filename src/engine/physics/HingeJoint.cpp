/*
 * Makes a hinge from the component's fields, reads its angle back and notices when its limits
 * change. Remember copies the limit fields and Reshaped compares them with the current ones, each
 * after the base class has handled the fields shared by joints.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void HingeJoint::Describe(TypeBuilder<HingeJoint>& type) {
    type.Field("connectedBody", &HingeJoint::connectedBody)
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("enableCollision", &HingeJoint::enableCollision)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits);
}

float HingeJoint::angle() const {
    // A joint id of 0 means none is made, and the world is null while the component is disabled.
    return m_world && m_joint ? m_world->simulation().hingeAngle(m_joint) : 0.0f;
}

bool HingeJoint::Reshaped() const {
    // The limits are compared even while `useLimits` is false, so editing unused limits still
    // counts as a new shape.
    return Joint::Reshaped() || useLimits != m_madeUseLimits || limits.min != m_madeLimits.min ||
           limits.max != m_madeLimits.max;
}

void HingeJoint::Remember() {
    Joint::Remember();
    m_madeUseLimits = useLimits;
    m_madeLimits = limits;
}

std::uint32_t HingeJoint::Create(PhysicsSimulation& simulation, std::uint32_t owner, std::uint32_t connected,
                                 const Vector3& scaledAnchor) {
    HingeSettings settings;
    settings.anchor = scaledAnchor;
    settings.axis = axis;
    settings.useLimits = useLimits;
    settings.limits = limits;
    settings.enableCollision = enableCollision;
    return simulation.CreateHinge(owner, connected, settings);
}

}
