/*
 * Connects a scene object to its body in the simulation while the component is enabled. Nearly
 * every operation goes through Sync, which first passes on changed fields and then tells whether
 * there is a body to work on. With a body, calls go to the simulation by its id. Without one,
 * velocities are kept in the component until registration, poses are read from and written to the
 * transform, and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

// Without a PhysicsWorld m_world stays null, and the component goes on working through the
// fallbacks for a body that is not simulated.
void Rigidbody::OnEnable() {
    m_world = PhysicsWorld::Of(*this);
    if (m_world) {
        m_world->Register(*this);
    }
}

// Unregister has to run while m_world is still set, because trigger exit handlers called from it
// may use this body.
void Rigidbody::OnDisable() {
    if (m_world) {
        m_world->Unregister(*this);
    }
    m_world = nullptr;
}

// Const so that getters can call it too; the cast is only for PushSettings, which reads the
// component and changes the world's record of it.
bool Rigidbody::Sync() const {
    if (!m_world || !m_body) {
        return false;
    }
    m_world->PushSettings(const_cast<Rigidbody&>(*this));
    return true;
}

Vector3 Rigidbody::velocity() const {
    return Sync() ? m_world->simulation().velocity(m_body) : m_velocity;
}

// A velocity stored here without a body is handed over by PhysicsWorld::Register.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (Sync()) {
        m_world->simulation().SetVelocity(m_body, v);
    } else {
        m_velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return Sync() ? m_world->simulation().angularVelocity(m_body) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (Sync()) {
        m_world->simulation().SetAngularVelocity(m_body, w);
    } else {
        m_angularVelocity = w;
    }
}

// Changes only the rotation flags, so frozen positions stay frozen. Outside a world the field is
// enough, since registration reads it.
void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze) {
        constraints |= RigidbodyConstraints::FreezeRotation;
    } else {
        constraints &= ~RigidbodyConstraints::FreezeRotation;
    }
    Sync();
}

// Has no effect without a body: the force is not kept for later.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Sync()) {
        m_world->simulation().AddForce(m_body, force, mode);
    }
}

// Turns the force into world space first: for a body turned 90° about y, (0, 0, 1) becomes (1, 0,
// 0).
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Sync()) {
        m_world->simulation().AddTorque(m_body, torque, mode);
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (Sync()) {
        m_world->simulation().AddForceAtPosition(m_body, force, position, mode);
    }
}

// Gives zero without a body, even if a velocity is stored for later.
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return Sync() ? m_world->simulation().pointVelocity(m_body, worldPoint) : Vector3(0.0f);
}

Vector3 Rigidbody::position() const {
    return Sync() ? m_world->simulation().bodyPose(m_body).position : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return Sync() ? m_world->simulation().bodyPose(m_body).rotation : transform().rotation();
}

// In a world the target waits for the next step, so position() does not change at once; otherwise
// the transform moves immediately.
void Rigidbody::MovePosition(const Vector3& target) {
    if (Sync()) {
        m_world->SetPendingPose(*this, &target, nullptr);
    } else {
        transform().SetPosition(target);
    }
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    if (Sync()) {
        m_world->SetPendingPose(*this, nullptr, &target);
    } else {
        transform().SetRotation(target);
    }
}

// Without a body there is no centre computed from colliders, so the field is used; at its default
// of zero that is the object's position.
Vector3 Rigidbody::worldCenterOfMass() const {
    return Sync() ? m_world->simulation().worldCenterOfMass(m_body)
                  : transform().TransformPoint(centerOfMass);
}

bool Rigidbody::IsSleeping() const {
    return Sync() && m_world->simulation().IsSleeping(m_body);
}

void Rigidbody::Sleep() {
    if (Sync()) {
        m_world->simulation().Sleep(m_body);
    }
}

void Rigidbody::WakeUp() {
    if (Sync()) {
        m_world->simulation().WakeUp(m_body);
    }
}

}
