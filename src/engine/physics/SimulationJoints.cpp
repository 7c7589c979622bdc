// Hinge and configurable joints of PhysicsSimulation.

#include "engine/core/Log.h"
#include "engine/physics/SimulationImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace sim;

namespace {

/// Share of a joint's drift corrected per step; Bullet's 0.2 lets a swinging chain pull apart by centimetres.
constexpr float kJointErp = 0.8f;

// Scales v to unit length. The fallback is returned with a warning when v is too short or not
// finite, so a bad axis in the settings cannot put NaN into a joint frame.
btVector3 UnitOr(const Vector3& v, const btVector3& fallback, const char* what) {
    const btVector3 b = ToBt(v);
    const btScalar length = b.length();
    // Written as a negated comparison so that a NaN length fails it too; the second test catches
    // infinity.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        Log::Warning(std::string("physics: a joint's ") + what + " has no direction; using a default");
        return fallback;
    }
    return b / length;
}

/// Rotation whose columns are the given axes.
btMatrix3x3 Basis(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

/// Hinge frame: Bullet turns about the frame's z.
btTransform HingeFrame(const HingeSettings& s) {
    const btVector3 axis = UnitOr(s.axis, btVector3(1, 0, 0), "axis");
    btVector3 p;
    btVector3 q;
    // Only p is used; the third axis is recomputed as axis x p, which makes the columns a
    // right-handed rotation. For axis (1,0,0), p is (0,1,0) and the columns are (0,1,0), (0,0,1),
    // (1,0,0).
    btPlaneSpace1(axis, p, q);
    p.normalize();
    return btTransform(Basis(p, axis.cross(p), axis), ToBt(s.anchor));
}

// The frame's x is the main axis, y is the secondary axis with its part along x taken away, and z
// completes a right-handed set. Axis (1,0,0) with secondary (1,1,0) gives y = (0,1,0) and z =
// (0,0,1).
btTransform ConfigurableFrame(const ConfigurableSettings& s) {
    const btVector3 x = UnitOr(s.axis, btVector3(1, 0, 0), "axis");
    btVector3 y = ToBt(s.secondaryAxis);
    y -= x * x.dot(y);
    // A secondary axis that is zero, parallel to x or not finite leaves nothing usable, so any
    // direction perpendicular to x serves as y.
    if (!(y.length() > 1e-6f) || !std::isfinite(y.length())) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    return btTransform(Basis(x, y, x.cross(y)), ToBt(s.anchor));
}

// A value that is not finite becomes 0 rather than reaching Bullet's limits.
float Radians(float degrees) {
    return std::isfinite(degrees) ? degrees * SIMD_PI / 180.0f : 0.0f;
}

// Copies the three linear drives to a constraint. BuildJoint uses it on a new one, and the setters
// use it on a live one, so a changed drive needs no rebuild.
void ApplyDrives(btGeneric6DofSpring2Constraint& c, const ConfigurableSettings& s) {
    for (int i = 0; i < 3; ++i) {
        const JointDrive& drive = s.drives[static_cast<std::size_t>(i)];
        // A locked axis gets no spring, whatever its drive says. A positive damper alone is enough
        // to switch the drive on; the clamps below then turn a negative partner value into 0.
        const bool on = s.linearMotion[static_cast<std::size_t>(i)] != ConfigurableJointMotion::Locked &&
                        (drive.positionSpring > 0.0f || drive.positionDamper > 0.0f);
        c.enableSpring(i, on);
        if (on) {
            c.setStiffness(i, std::max(0.0f, drive.positionSpring));
            c.setDamping(i, std::max(0.0f, drive.positionDamper));
            c.setEquilibriumPoint(i, s.targetPosition[i]);
        }
    }
}

}

// Makes only the record and links it to its bodies. The caller fills in kind and settings, and
// Flush later has BuildJoint create the Bullet constraint. Null means that no joint was made.
JointRec* PhysicsSimulation::Impl::NewJoint(BodyId ownerId, BodyId connectedId,
                                            const btTransform& ownerFrame) {
    BodyRec* owner = FindBody(ownerId);
    if (!owner || owner->isStatic()) {
        Log::Error("physics: a joint needs a moving body of its own; none made");
        return nullptr;
    }
    // Id 0 asks for a joint to the world; an unknown id ends up the same way, but with a warning.
    BodyRec* connected = connectedId ? FindBody(connectedId) : nullptr;
    if (connectedId && !connected) {
        Log::Warning("physics: a joint's connected body is unknown; joining it to the world");
    }
    if (connected == owner) {
        Log::Error("physics: a joint cannot join a body to itself; none made");
        return nullptr;
    }
    auto joint = std::make_unique<JointRec>();
    joint->id = nextId++;
    joint->owner = owner;
    joint->ownerFrame = ownerFrame;
    // The bodies' poses at this moment become the joint's rest pose, so they must be in place
    // before the joint is created.
    const btTransform world = ReferenceTransform(*owner) * ownerFrame;
    if (connected && !connected->isStatic()) {
        joint->connected = connected;
        // Expresses the same world frame in the connected body's space. With the joint at x = 1
        // and an unrotated body at x = 5, the stored origin is x = -4.
        joint->connectedFrame = ReferenceTransform(*connected).inverse() * world;
        connected->joints.push_back(joint.get());
    } else {
        // A static body never moves: joining to it is joining to the world where it stands.
        joint->connectedFrame = world;
    }
    // The bodies hold plain pointers while the joints list owns the record. Moving the unique_ptr
    // does not move the record, so these pointers stay valid until RemoveJoint takes them out.
    owner->joints.push_back(joint.get());
    joints.push_back(std::move(joint));
    return joints.back().get();
}

// Creates the Bullet constraint from the record, replacing the one it had. Both rigid bodies must
// exist, with their final centre of mass, which is why Flush runs this after the bodies.
void PhysicsSimulation::Impl::BuildJoint(JointRec& joint) {
    DropConstraint(joint);
    btRigidBody& owner = *joint.owner->rigid;
    btRigidBody& connected = joint.connected ? *joint.connected->rigid : btTypedConstraint::getFixedBody();
    // Bullet places constraint frames relative to the centre of mass, while the record keeps them
    // relative to the body's reference pose, hence the inverse of com. The fixed body stands at
    // the origin, so a world frame is used unchanged.
    const btTransform ownerFrame = joint.owner->com.inverse() * joint.ownerFrame;
    const btTransform connectedFrame =
        joint.connected ? joint.connected->com.inverse() * joint.connectedFrame : joint.connectedFrame;
    bool enableCollision = false;
    if (joint.kind == JointRec::Kind::Hinge) {
        // Connected body first, so angles and offsets are the owner's relative to it.
        auto hinge = std::make_unique<btHingeConstraint>(connected, owner, connectedFrame, ownerFrame, false);
        if (joint.hinge.useLimits) {
            float low = Radians(joint.hinge.limits.min);
            float high = Radians(joint.hinge.limits.max);
            if (low > high) {
                Log::Warning("physics: a hinge's limits have min above max; swapped");
                std::swap(low, high);
            }
            // Bullet measures the connected body against the owner: the other way round.
            hinge->setLimit(-high, -low);
        }
        hinge->setParam(BT_CONSTRAINT_ERP, kJointErp);
        enableCollision = joint.hinge.enableCollision;
        joint.constraint = std::move(hinge);
    } else {
        const ConfigurableSettings& s = joint.configurable;
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(connected, owner, connectedFrame,
                                                                    ownerFrame, RO_XYZ);
        btVector3 linearLow(0, 0, 0);
        btVector3 linearHigh(0, 0, 0);
        btVector3 angularLow(0, 0, 0);
        btVector3 angularHigh(0, 0, 0);
        const float linearLimit = std::isfinite(s.linearLimit) ? std::abs(s.linearLimit) : 0.0f;
        // X has separate low and high limits; y and z take one value each and are symmetric about
        // zero.
        const std::array<float, 3> angularMin{Radians(s.lowAngularXLimit),
                                              -Radians(std::abs(s.angularYLimit)),
                                              -Radians(std::abs(s.angularZLimit))};
        const std::array<float, 3> angularMax{Radians(s.highAngularXLimit),
                                              Radians(std::abs(s.angularYLimit)),
                                              Radians(std::abs(s.angularZLimit))};
        for (std::size_t i = 0; i < 3; ++i) {
            const int axis = static_cast<int>(i);
            // A lower limit above the upper one leaves the axis free.
            switch (s.linearMotion[i]) {
            case ConfigurableJointMotion::Locked:
                linearLow[axis] = linearHigh[axis] = 0.0f;
                break;
            case ConfigurableJointMotion::Limited:
                linearLow[axis] = -linearLimit;
                linearHigh[axis] = linearLimit;
                break;
            case ConfigurableJointMotion::Free:
                linearLow[axis] = 1.0f;
                linearHigh[axis] = -1.0f;
                break;
            }
            switch (s.angularMotion[i]) {
            case ConfigurableJointMotion::Locked:
                angularLow[axis] = angularHigh[axis] = 0.0f;
                break;
            case ConfigurableJointMotion::Limited:
                // Ordering the pair matters: a low of 40 and a high of -20 would otherwise read as
                // a free axis instead of -20 to 40.
                angularLow[axis] = std::min(angularMin[i], angularMax[i]);
                angularHigh[axis] = std::max(angularMin[i], angularMax[i]);
                break;
            case ConfigurableJointMotion::Free:
                angularLow[axis] = 1.0f;
                angularHigh[axis] = -1.0f;
                break;
            }
        }
        six->setLinearLowerLimit(linearLow);
        six->setLinearUpperLimit(linearHigh);
        six->setAngularLowerLimit(angularLow);
        six->setAngularUpperLimit(angularHigh);
        ApplyDrives(*six, s);
        // Axes 0 to 2 are linear and 3 to 5 angular.
        for (int axis = 0; axis < 6; ++axis) {
            six->setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, axis);
        }
        enableCollision = s.enableCollision;
        joint.constraint = std::move(six);
    }
    // Bullet's flag asks whether to disable collisions between the linked bodies, the opposite of
    // the setting.
    world->addConstraint(joint.constraint.get(), !enableCollision);
    joint.dirty = false;
}

// Takes the constraint out of the world before destroying it, since the world keeps a plain
// pointer. The record stays, marked dirty, so the next Flush builds it again.
void PhysicsSimulation::Impl::DropConstraint(JointRec& joint) {
    if (joint.constraint) {
        world->removeConstraint(joint.constraint.get());
        joint.constraint.reset();
    }
    joint.dirty = true;
}

void PhysicsSimulation::Impl::RemoveJoint(JointRec& joint) {
    DropConstraint(joint);
    for (BodyRec* body : {joint.owner, joint.connected}) {
        if (body) {
            std::erase(body->joints, &joint);
            // A sleeping body held up by the joint would otherwise hang in place after the joint
            // is gone.
            if (body->isDynamic()) {
                body->rigid->activate(true);
            }
        }
    }
    // The id is copied because erasing destroys the record that `joint` refers to; the reference
    // must not be used after this.
    const JointId id = joint.id;
    std::erase_if(joints, [id](const std::unique_ptr<JointRec>& j) { return j->id == id; });
}

// Returns 0 when no joint was made. The constraint itself does not exist until a Flush has built
// it.
JointId PhysicsSimulation::CreateHinge(BodyId owner, BodyId connected, const HingeSettings& settings) {
    JointRec* joint = m_impl->NewJoint(owner, connected, HingeFrame(settings));
    if (!joint) {
        return 0;
    }
    joint->kind = JointRec::Kind::Hinge;
    joint->hinge = settings;
    return joint->id;
}

JointId PhysicsSimulation::CreateConfigurable(BodyId owner, BodyId connected,
                                              const ConfigurableSettings& settings) {
    JointRec* joint = m_impl->NewJoint(owner, connected, ConfigurableFrame(settings));
    if (!joint) {
        return 0;
    }
    joint->kind = JointRec::Kind::Configurable;
    joint->configurable = settings;
    return joint->id;
}

void PhysicsSimulation::SetJointTargetPosition(JointId id, const Vector3& target) {
    JointRec* joint = m_impl->FindJoint(id);
    // An unchanged target returns early, so setting the same value repeatedly does not keep waking
    // the body.
    if (!joint || joint->kind != JointRec::Kind::Configurable ||
        joint->configurable.targetPosition == target) {
        return;
    }
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Error("physics: a joint's target position must be finite; ignored");
        return;
    }
    joint->configurable.targetPosition = target;
    // Before the joint is built there is no constraint, and BuildJoint will pick up the stored
    // target. The cast relies on the kind check above.
    if (auto* six = static_cast<btGeneric6DofSpring2Constraint*>(joint->constraint.get())) {
        ApplyDrives(*six, joint->configurable);
        // A sleeping body would not respond to the moved spring target.
        joint->owner->rigid->activate(true);
    }
}

void PhysicsSimulation::SetJointDrives(JointId id, const std::array<JointDrive, 3>& drives) {
    JointRec* joint = m_impl->FindJoint(id);
    if (!joint || joint->kind != JointRec::Kind::Configurable) {
        return;
    }
    joint->configurable.drives = drives;
    if (auto* six = static_cast<btGeneric6DofSpring2Constraint*>(joint->constraint.get())) {
        ApplyDrives(*six, joint->configurable);
        joint->owner->rigid->activate(true);
    }
}

void PhysicsSimulation::DestroyJoint(JointId id) {
    if (JointRec* joint = m_impl->FindJoint(id)) {
        m_impl->RemoveJoint(*joint);
    }
}

bool PhysicsSimulation::JointExists(JointId id) const {
    return m_impl->FindJoint(id) != nullptr;
}

// Angle in degrees of the owner relative to the connected body, negated because Bullet measures it
// the other way round. It reads 0 for an unknown id, another kind of joint, or a hinge not yet
// built.
float PhysicsSimulation::hingeAngle(JointId id) const {
    const JointRec* joint = m_impl->FindJoint(id);
    if (!joint || joint->kind != JointRec::Kind::Hinge || !joint->constraint) {
        return 0.0f;
    }
    auto* hinge = static_cast<btHingeConstraint*>(joint->constraint.get());
    return -hinge->getHingeAngle() * 180.0f / SIMD_PI;
}

}
