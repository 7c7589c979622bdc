/*
 * Turns the component's fields into a simulation joint and keeps that joint up to date. The fields
 * fall in two groups. Those that shape the joint are copied by Remember and compared by Reshaped,
 * so a difference there is reported as a new shape. The target position and the linear drives are
 * instead compared with the values last sent, and Refresh passes them to the existing joint.
 * Create fills the settings from both groups and notes the second as sent.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void ConfigurableJoint::Describe(TypeBuilder<ConfigurableJoint>& type) {
    type.Field("connectedBody", &ConfigurableJoint::connectedBody)
        .Field("anchor", &ConfigurableJoint::anchor)
        .Field("axis", &ConfigurableJoint::axis)
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("enableCollision", &ConfigurableJoint::enableCollision)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .Field("targetPosition", &ConfigurableJoint::targetPosition)
        .Field("xDrive", &ConfigurableJoint::xDrive)
        .Field("yDrive", &ConfigurableJoint::yDrive)
        .Field("zDrive", &ConfigurableJoint::zDrive);
}

std::uint32_t ConfigurableJoint::Create(PhysicsSimulation& simulation, std::uint32_t owner,
                                        std::uint32_t connected, const Vector3& scaledAnchor) {
    ConfigurableSettings settings;
    // The caller has already applied the scale, so the `anchor` field is not read here.
    settings.anchor = scaledAnchor;
    settings.axis = axis;
    settings.secondaryAxis = secondaryAxis;
    settings.linearMotion = {xMotion, yMotion, zMotion};
    settings.angularMotion = {angularXMotion, angularYMotion, angularZMotion};
    settings.linearLimit = linearLimit;
    settings.lowAngularXLimit = lowAngularXLimit;
    settings.highAngularXLimit = highAngularXLimit;
    settings.angularYLimit = angularYLimit;
    settings.angularZLimit = angularZLimit;
    settings.targetPosition = targetPosition;
    settings.drives = {xDrive, yDrive, zDrive};
    settings.enableCollision = enableCollision;
    const std::uint32_t joint = simulation.CreateConfigurable(owner, connected, settings);
    // The joint was just made with these values. Noting them as sent keeps the next Refresh from
    // sending them again, and replaces what was noted for an earlier joint.
    m_sentTarget = targetPosition;
    m_sentDrives[0] = xDrive;
    m_sentDrives[1] = yDrive;
    m_sentDrives[2] = zDrive;
    return joint;
}

ConfigurableJoint::Shape ConfigurableJoint::CurrentShape() const {
    // The braces fill Shape by position: motions linear before angular, then the five limits. A
    // new shaping field has to be added here and in Shape, or a change to it goes unnoticed.
    return {secondaryAxis,
            {xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion},
            {linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit}};
}

bool ConfigurableJoint::Reshaped() const {
    return Joint::Reshaped() || !(CurrentShape() == m_madeShape);
}

void ConfigurableJoint::Remember() {
    Joint::Remember();
    m_madeShape = CurrentShape();
}

void ConfigurableJoint::Refresh(PhysicsSimulation& simulation, std::uint32_t joint) {
    if (targetPosition != m_sentTarget) {
        simulation.SetJointTargetPosition(joint, targetPosition);
        m_sentTarget = targetPosition;
    }
    const JointDrive drives[3] = {xDrive, yDrive, zDrive};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // Once one drive differs, `changed` stays true and the other comparisons are skipped.
        changed = changed || drives[i].positionSpring != m_sentDrives[i].positionSpring ||
                  drives[i].positionDamper != m_sentDrives[i].positionDamper;
    }
    if (changed) {
        // The call takes all three drives, so a change to one spring sends the other two again as
        // well.
        simulation.SetJointDrives(joint, {xDrive, yDrive, zDrive});
        for (int i = 0; i < 3; ++i) {
            m_sentDrives[i] = drives[i];
        }
    }
}

}
