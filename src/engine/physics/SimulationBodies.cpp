// Placement, velocity, forces, settings and sleep of PhysicsSimulation bodies.

#include "engine/core/Log.h"
#include "engine/physics/SimulationImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace sim;

// Gives the pose of the reference frame, not of the centre-of-mass frame that Bullet moves. An
// unknown id gives a default Pose.
Pose PhysicsSimulation::bodyPose(BodyId id) const {
    const BodyRec* body = m_impl->FindBody(id);
    return body ? FromBt(m_impl->ReferenceTransform(*body)) : Pose{};
}

// Teleports the body: its velocity stays as it was, and no speed is derived from the jump.
void PhysicsSimulation::SetBodyPose(BodyId id, const Pose& requested) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body) {
        return;
    }
    if (!IsFinite(requested)) {
        Log::Error("physics: a body was moved to a pose that is not finite; ignored");
        return;
    }
    // IsFinite has already refused rotations of length 1e-6 or less, so this never divides by
    // zero.
    const Pose pose = Normalised(requested);
    if (body->isStatic()) {
        body->staticPose = pose;
    } else {
        // Bullet places a rigid body by its centre of mass, so the offset is applied in the body's
        // own axes. With com at (0, 1, 0), an unrotated pose at (5, 0, 0) puts Bullet's origin at
        // (5, 1, 0).
        const btTransform world = ToBt(pose) * body->com;
        body->rigid->setWorldTransform(world);
        // Bullet reads a kinematic body's velocity from the gap between these two transforms.
        // Setting both closes the gap; setting only the first would turn the teleport into a burst
        // of speed.
        body->rigid->setInterpolationWorldTransform(world);
        // Updates the broadphase box at once, so that a ray cast before the next step finds the
        // body in its new place.
        if (body->inWorld) {
            m_impl->world->updateSingleAabb(body->rigid.get());
        }
        if (body->isDynamic()) {
            body->rigid->activate(true);
        }
    }
    // Shapes that are collision objects of their own are not carried along by the rigid body's
    // transform.
    m_impl->MoveFollowers(*body);
}

// Moves a kinematic body so that it pushes what it meets: the interpolation transform is left
// behind on purpose, and 0.1 m covered in a 0.02 s step counts as 5 m/s. Other bodies are
// teleported instead.
void PhysicsSimulation::MoveKinematic(BodyId id, const Pose& requested) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->settings.motion != MotionType::Kinematic) {
        SetBodyPose(id, requested);
        return;
    }
    if (!IsFinite(requested)) {
        Log::Error("physics: a kinematic body was moved to a pose that is not finite; ignored");
        return;
    }
    // Bullet derives the body's velocity from the last saved pose and this one.
    body->rigid->setWorldTransform(ToBt(Normalised(requested)) * body->com);
}

MotionType PhysicsSimulation::motionType(BodyId id) const {
    const BodyRec* body = m_impl->FindBody(id);
    return body ? body->settings.motion : MotionType::Static;
}

// Switches between kinematic and dynamic only; a body can neither become static nor stop being
// static here. The setting changes at once, while the Bullet body follows at the next flush.
void PhysicsSimulation::SetMotionType(BodyId id, MotionType motion) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->isStatic() || motion == MotionType::Static || body->settings.motion == motion) {
        return;
    }
    body->settings.motion = motion;
    body->motionDirty = true;
}

Vector3 PhysicsSimulation::velocity(BodyId id) const {
    const BodyRec* body = m_impl->FindBody(id);
    return body && body->rigid ? FromBt(body->rigid->getLinearVelocity()) : Vector3(0.0f);
}

void PhysicsSimulation::SetVelocity(BodyId id, const Vector3& v) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->isDynamic() || !IsFinite(v)) {
        return;
    }
    // Setting a velocity bypasses Bullet's linear factor, so it is applied by hand: a factor of
    // (1, 0, 1) turns (2, 3, 4) into (2, 0, 4).
    body->rigid->setLinearVelocity(Mul(ToBt(v), body->rigid->getLinearFactor()));
    body->rigid->activate(true);
}

Vector3 PhysicsSimulation::angularVelocity(BodyId id) const {
    const BodyRec* body = m_impl->FindBody(id);
    return body && body->rigid ? FromBt(body->rigid->getAngularVelocity()) : Vector3(0.0f);
}

void PhysicsSimulation::SetAngularVelocity(BodyId id, const Vector3& w) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->isDynamic() || !IsFinite(w)) {
        return;
    }
    btVector3 angular = Mul(ToBt(w), body->rigid->getAngularFactor());
    const btScalar limit = body->settings.maxAngularVelocity;
    // Shortens the spin to the limit and keeps its axis: with a limit of 7, (0, 14, 0) becomes (0,
    // 7, 0). A limit of 0 stops it.
    if (angular.length() > limit && angular.length() > 0) {
        angular *= limit / angular.length();
    }
    body->rigid->setAngularVelocity(angular);
    body->rigid->activate(true);
}

Vector3 PhysicsSimulation::pointVelocity(BodyId id, const Vector3& worldPoint) const {
    const BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->rigid) {
        return Vector3(0.0f);
    }
    // Despite the Bullet method's name, the arm is in world axes, measured from the centre of
    // mass. A spin of (0, 0, 2) at an arm of (1, 0, 0) adds (0, 2, 0) to the linear velocity.
    const btVector3 relative = ToBt(worldPoint) - body->rigid->getCenterOfMassPosition();
    return FromBt(body->rigid->getVelocityInLocalPoint(relative));
}

Vector3 PhysicsSimulation::worldCenterOfMass(BodyId id) const {
    BodyRec* body = m_impl->FindBody(id);
    if (!body) {
        return Vector3(0.0f);
    }
    if (!body->rigid) {
        return body->staticPose.position;
    }
    // Pending shape or centre changes would move the result, so they are applied first, even in
    // this const query.
    m_impl->FlushBody(*body);
    return FromBt(body->rigid->getCenterOfMassPosition());
}

// Force and Acceleration gather in the record until the next step, so several calls add up;
// Impulse and VelocityChange alter the velocity immediately.
void PhysicsSimulation::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->isDynamic() || !IsFinite(force)) {
        return;
    }
    // Impulses use the mass and inertia of the shapes as they are now.
    m_impl->FlushBody(*body);
    btRigidBody& rigid = *body->rigid;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        body->force += f;
        break;
    case ForceMode::Acceleration:
        body->acceleration += f;
        break;
    case ForceMode::Impulse:
        // Bullet divides by the mass and applies the linear factor itself: 10 N·s on 2 kg adds 5
        // m/s.
        rigid.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rigid.setLinearVelocity(rigid.getLinearVelocity() + Mul(f, rigid.getLinearFactor()));
        break;
    }
    rigid.activate(true);
}

void PhysicsSimulation::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->isDynamic() || !IsFinite(torque)) {
        return;
    }
    // Impulses use the mass and inertia of the shapes as they are now.
    m_impl->FlushBody(*body);
    btRigidBody& rigid = *body->rigid;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body->torque += t;
        break;
    case ForceMode::Acceleration:
        body->angularAcceleration += t;
        break;
    case ForceMode::Impulse:
        // The angular factor acts after the inverse inertia here, so frozen axes gain nothing.
        rigid.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // This mode ignores inertia, and frozen axes must be masked here because the setter does
        // not do it.
        rigid.setAngularVelocity(rigid.getAngularVelocity() + Mul(t, rigid.getAngularFactor()));
        break;
    }
    rigid.activate(true);
}

void PhysicsSimulation::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& worldPoint,
                                           ForceMode mode) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->isDynamic() || !IsFinite(force) || !IsFinite(worldPoint)) {
        return;
    }
    // Must come before the arm is measured, since a flush can shift the centre of mass.
    m_impl->FlushBody(*body);
    const btVector3 arm = ToBt(worldPoint) - body->rigid->getCenterOfMassPosition();
    // A force at a point equals the same force at the centre plus this torque: an arm of (1, 0, 0)
    // and a force of (0, 10, 0) give (0, 0, 10).
    const btVector3 torque = arm.cross(ToBt(force));
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Impulse:
        AddForce(id, force, mode);
        AddTorque(id, FromBt(torque), mode);
        break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // Mass-free modes: the force a 1 m/s² (or 1 m/s) change takes, at the point.
        const float mass = body->settings.mass;
        // Scaling by mass keeps the inertia in play for the turning part. Handing the mass-free
        // mode to AddTorque would use arm x acceleration directly as angular acceleration. At 2
        // kg, an acceleration of 3 becomes a force of 6.
        const ForceMode massMode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
        AddForce(id, force * mass, massMode);
        AddTorque(id, FromBt(torque) * mass, massMode);
        break;
    }
    }
}

void PhysicsSimulation::SetMass(BodyId id, float mass) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->isStatic()) {
        return;
    }
    // Written as a negated test so that NaN is refused too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("physics: a body's mass must be above 0; keeping " +
                     std::to_string(body->settings.mass) + " kg");
        return;
    }
    body->settings.mass = mass;
    m_impl->ApplyMotion(*body);
}

void PhysicsSimulation::SetDrag(BodyId id, float drag, float angularDrag) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body) {
        return;
    }
    body->settings.drag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    body->settings.angularDrag = std::isfinite(angularDrag) ? std::max(0.0f, angularDrag) : 0.0f;
}

void PhysicsSimulation::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->settings.useGravity == useGravity) {
        return;
    }
    body->settings.useGravity = useGravity;
    // Static bodies have no rigid body and only record the setting. Others are woken, or one that
    // fell asleep without gravity would stay hanging when it returns.
    if (body->rigid) {
        m_impl->ApplyMotion(*body);
        body->rigid->activate(true);
    }
}

void PhysicsSimulation::SetConstraints(BodyId id, RigidbodyConstraints constraints) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->settings.constraints == constraints) {
        return;
    }
    body->settings.constraints = constraints;
    if (body->rigid) {
        m_impl->ApplyFactors(*body);
        // A sleeping body held by a frozen axis would otherwise not start moving once that axis is
        // freed.
        body->rigid->activate(true);
    }
}

void PhysicsSimulation::SetMaxAngularVelocity(BodyId id, float radiansPerSecond) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body) {
        return;
    }
    // Infinity is not finite either and becomes 0, which permits no spin. The current spin is left
    // alone here.
    body->settings.maxAngularVelocity =
        std::isfinite(radiansPerSecond) ? std::max(0.0f, radiansPerSecond) : 0.0f;
}

void PhysicsSimulation::SetContinuous(BodyId id, bool continuous) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->settings.continuous == continuous) {
        return;
    }
    body->settings.continuous = continuous;
    body->motionDirty = true;
}

void PhysicsSimulation::SetCenterOfMass(BodyId id, std::optional<Vector3> centerOfMass) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || body->settings.centerOfMass == centerOfMass) {
        return;
    }
    if (centerOfMass && !IsFinite(*centerOfMass)) {
        Log::Error("physics: a centre of mass must be finite; ignored");
        return;
    }
    body->settings.centerOfMass = centerOfMass;
    // Bullet's origin is the centre of mass, so moving it changes where each child shape sits in
    // the compound.
    body->shapesDirty = true;
}

bool PhysicsSimulation::IsSleeping(BodyId id) const {
    const BodyRec* body = m_impl->FindBody(id);
    return body && body->rigid && body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsSimulation::Sleep(BodyId id) {
    BodyRec* body = m_impl->FindBody(id);
    if (!body || !body->isDynamic()) {
        return;
    }
    // Velocities are cleared first, so that a later wake does not resume the old motion.
    body->rigid->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    body->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsSimulation::WakeUp(BodyId id) {
    BodyRec* body = m_impl->FindBody(id);
    if (body && body->isDynamic()) {
        body->rigid->activate(true);
    }
}

}
