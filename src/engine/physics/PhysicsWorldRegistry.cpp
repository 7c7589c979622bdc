// How PhysicsWorld takes in, builds and lets go of the physics components.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>

namespace engine {

using namespace physics_world;

// Finds the world through the component's object and that object's engine. The result is null when
// the object has no engine or the engine has no PhysicsWorld, so callers must check it. The static
// flag is shared by all components, so only the first failed lookup in the process is logged.
PhysicsWorld* PhysicsWorld::Of(const Component& component) {
    Engine* engine = component.gameObject().engine();
    PhysicsWorld* world = engine ? engine->GetSubsystem<PhysicsWorld>() : nullptr;
    static bool warned = false;
    if (!world && !warned) {
        warned = true;
        Log::Warning("physics: '" + component.gameObject().Path() +
                     "' has a physics component but the engine has no PhysicsWorld; physics does nothing");
    }
    return world;
}

// Queues a registered collider for a new shape; one that is not registered is ignored. Clearing
// `failed` lets Rebuild log again if the changed collider still gives no usable shape.
void PhysicsWorld::MarkDirty(Collider& collider) {
    if (auto it = m_state->colliderOf.find(&collider); it != m_state->colliderOf.end()) {
        it->second->dirty = true;
        it->second->failed = false;
        m_state->collidersDirty = true;
    }
}

// Gives the joint a fresh start after its fields change: a broken joint may be tried again and may
// warn again. The lifetime token is taken from the current connectedBody, because Rebuild relies
// on it to tell a destroyed body from a disabled one.
void PhysicsWorld::MarkDirty(Joint& joint) {
    if (auto it = m_state->jointOf.find(&joint); it != m_state->jointOf.end()) {
        it->second->dirty = true;
        it->second->broken = false;
        it->second->warned = false;
        it->second->hadConnected = joint.connectedBody != nullptr;
        it->second->connectedLifetime =
            joint.connectedBody ? joint.connectedBody->lifetime() : std::weak_ptr<void>();
    }
}

// Creates the simulation body from the component's fields and the object's current pose, then
// hands over the velocities that were set while it had no body. `sent` is recorded from the same
// fields, so PushSettings later passes on only what has changed since.
void PhysicsWorld::Register(Rigidbody& body) {
    State& s = *m_state;
    auto entry = std::make_unique<State::BodyEntry>();
    entry->body = &body;
    entry->written = WorldPose(body.transform());
    entry->watch.Record(body.gameObject());
    entry->sent = SettingsOf(body);
    BodySettings settings;
    settings.motion = body.isKinematic ? MotionType::Kinematic : MotionType::Dynamic;
    settings.pose = entry->written;
    settings.mass = body.mass;
    settings.drag = body.drag;
    settings.angularDrag = body.angularDrag;
    settings.useGravity = body.useGravity;
    settings.constraints = body.constraints;
    settings.maxAngularVelocity = body.maxAngularVelocity;
    settings.continuous = body.collisionDetectionMode != CollisionDetectionMode::Discrete;
    // Left unset in automatic mode, which matches the nullopt that PushSettings sends when that
    // mode is switched on.
    if (!body.automaticCenterOfMass) {
        settings.centerOfMass = body.centerOfMass;
    }
    entry->id = s.simulation.CreateBody(settings);
    // From here Rigidbody::Sync succeeds, and the component reads its velocity from the simulation
    // instead of its own fields.
    body.m_body = entry->id;
    s.simulation.SetVelocity(entry->id, body.m_velocity);
    s.simulation.SetAngularVelocity(entry->id, body.m_angularVelocity);
    s.bodyOf[&body] = entry.get();
    s.bodiesOn[&body.gameObject()].push_back(&body);
    s.bodies.push_back(std::move(entry));
    // Colliders on or below this object may now belong to this body, and the body has no place in
    // writeOrder yet.
    s.topologyDirty = true;
    s.orderDirty = true;
    // A joint without a simulation joint may have been waiting for this body, as its own or as its
    // connected one. Broken joints are passed over, since the body they were tied to is gone for
    // good.
    for (auto& joint : s.joints) {
        if (!joint->joint->m_joint && !joint->broken) {
            joint->dirty = true;
        }
    }
}

// Takes the body out in a fixed order: its shapes first, with their trigger exits, then the
// simulation body, then the joints that went with it, and last the lookup tables. The entry must
// stay registered until the exits are reported, as they are also told to the body's object.
void PhysicsWorld::Unregister(Rigidbody& body) {
    State& s = *m_state;
    auto it = s.bodyOf.find(&body);
    if (it == s.bodyOf.end()) {
        return;
    }
    // Copied out because the exits reported below run component code that may change the maps;
    // `it` is not used after this.
    const BodyId id = it->second->id;
    // A body that is enabled again starts at rest, unless a velocity is set in the meantime.
    body.m_velocity = Vector3(0.0f);
    body.m_angularVelocity = Vector3(0.0f);
    // Its colliders leave with it; they come back static or on another body at the next step.
    std::vector<Collider*> carried;
    // Collected before anything is dropped: DropShape calls OnTriggerExit handlers, which may add
    // or remove colliders and so upset a loop over s.colliders.
    for (auto& entry : s.colliders) {
        if (entry->owner == &body) {
            carried.push_back(entry->collider);
        }
    }
    // Looked up again each time, because a handler run for an earlier collider may have
    // unregistered this one.
    for (Collider* collider : carried) {
        if (auto found = s.colliderOf.find(collider); found != s.colliderOf.end()) {
            DropShape(*found->second);
        }
    }
    s.simulation.DestroyBody(id);
    // Joints that no longer exist once the body is destroyed lose their stale id and are queued,
    // so they can be made again when a body returns.
    for (auto& joint : s.joints) {
        if (joint->joint->m_joint && !s.simulation.JointExists(joint->joint->m_joint)) {
            joint->joint->m_joint = 0;
            joint->dirty = true;
        }
    }
    body.m_body = 0;
    s.bodyOf.erase(&body);
    if (auto on = s.bodiesOn.find(&body.gameObject()); on != s.bodiesOn.end()) {
        std::erase(on->second, &body);
        if (on->second.empty()) {
            s.bodiesOn.erase(on);
        }
    }
    // writeOrder points into the entries owned by `bodies`, so it must be cleaned before the entry
    // is freed on the next line.
    std::erase_if(s.writeOrder, [&](const State::BodyEntry* e) { return e->body == &body; });
    std::erase_if(s.bodies, [&](const auto& e) { return e->body == &body; });
    s.topologyDirty = true;
}

// Only queues the collider; a second registration changes nothing. The shape is built later, when
// it is known which body the collider belongs to.
void PhysicsWorld::Register(Collider& collider) {
    State& s = *m_state;
    if (s.colliderOf.count(&collider)) {
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    s.colliderOf[&collider] = entry.get();
    s.colliders.push_back(std::move(entry));
    s.collidersDirty = true;
}

// Leaves the entry unbuilt and dirty, then tells both sides of each trigger contact that ended.
// All bookkeeping is finished before the first handler runs, since a handler may destroy, disable
// or rebuild colliders. `entry` must not be touched after that point, as it may have been freed.
void PhysicsWorld::DropShape(ColliderEntry& entry) {
    State& s = *m_state;
    Collider& collider = *entry.collider;
    std::vector<ContactEvent> exits;
    if (entry.shape) {
        exits = s.simulation.RemoveShape(entry.shape);
    }
    // Set only for a collider without a Rigidbody. It is tested apart from the shape because a
    // failed AddShape leaves a static body with no shape on it.
    if (entry.staticBody) {
        s.simulation.DestroyBody(entry.staticBody);
    }
    // Who each exit was with, found while both shapes are still known.
    std::vector<std::pair<Collider*, std::weak_ptr<void>>> others;
    // This shape can be on either side of the event: for shape 7, both (7, 12) and (12, 7) give
    // 12. The lifetime token shows later whether that collider still exists.
    for (const ContactEvent& exit : exits) {
        if (Collider* other = s.ColliderOf(exit.a == entry.shape ? exit.b : exit.a)) {
            others.emplace_back(other, other->lifetime());
        }
    }
    s.byShape.erase(entry.shape);
    // Kept for the calls below, because the entry's own field is cleared here. With the shape id
    // at 0, a handler that drops this collider again finds no contacts to report twice.
    Rigidbody* owner = entry.owner;
    entry.shape = 0;
    entry.staticBody = 0;
    entry.owner = nullptr;
    entry.dirty = true;
    s.collidersDirty = true;

    // While the collider's own scene is being unloaded, its contacts end without any handler being
    // called.
    const bool quiet = s.unloading && collider.gameObject().scene() == s.unloading;
    const std::weak_ptr<void> self = collider.lifetime();
    for (auto& pair : others) {
        // Named, not a structured binding: clang 14 cannot capture one in the lambdas below.
        auto& other = pair.first;
        auto& alive = pair.second;
        // Checked anew for each pair, since the handlers of the previous pair may have destroyed
        // either collider or unregistered the other one.
        if (quiet || alive.expired() || self.expired() || !s.colliderOf.count(other)) {
            continue;
        }
        // A registered owner is alive: a Rigidbody that goes takes its colliders' shapes first.
        Tell(collider, owner, [&](Component& c) { c.OnTriggerExit(*other); });
        Tell(*other, AttachedRigidbody(*other), [&](Component& c) { c.OnTriggerExit(collider); });
    }
}

// Works on a copy of the entry, so the stored one can be freed before handlers run. A handler that
// reaches this collider again finds it unregistered and returns early.
void PhysicsWorld::Unregister(Collider& collider) {
    State& s = *m_state;
    auto it = s.colliderOf.find(&collider);
    if (it == s.colliderOf.end()) {
        return;
    }
    // Out of the lists first, so that what the exits set off does not find it.
    ColliderEntry detached = *it->second;
    // Ignored pairs end here, so a collider that is enabled again has to be given them anew.
    std::erase_if(s.ignored, [&](const auto& p) { return p.first == &collider || p.second == &collider; });
    s.byShape.erase(detached.shape);
    s.colliderOf.erase(it);
    std::erase_if(s.colliders, [&](const auto& e) { return e->collider == &collider; });
    DropShape(detached);
}

// Records the joint as dirty and leaves its creation to Rebuild, so the bodies it needs may
// register later. The token taken here shows when the connected body has been destroyed.
void PhysicsWorld::Register(Joint& joint) {
    State& s = *m_state;
    auto entry = std::make_unique<State::JointEntry>();
    entry->joint = &joint;
    if (joint.connectedBody) {
        entry->connectedLifetime = joint.connectedBody->lifetime();
        entry->hadConnected = true;
    }
    s.jointOf[&joint] = entry.get();
    s.joints.push_back(std::move(entry));
}

void PhysicsWorld::Unregister(Joint& joint) {
    State& s = *m_state;
    if (joint.m_joint) {
        s.simulation.DestroyJoint(joint.m_joint);
        joint.m_joint = 0;
    }
    s.jointOf.erase(&joint);
    std::erase_if(s.joints, [&](const auto& e) { return e->joint == &joint; });
}

// Drops the old shape, builds a new one and attaches it to the nearest registered Rigidbody on the
// object or its parents, or to a static body of its own if there is none.
void PhysicsWorld::Rebuild(Collider& collider) {
    State& s = *m_state;
    if (auto it = s.colliderOf.find(&collider); it != s.colliderOf.end()) {
        DropShape(*it->second);
    }
    // The exits of the old shape may have disabled the collider.
    auto it = s.colliderOf.find(&collider);
    if (it == s.colliderOf.end()) {
        return;
    }
    ColliderEntry& entry = *it->second;
    // Cleared before the build, so a collider without a usable shape is not tried again until
    // something marks it dirty.
    entry.dirty = false;
    ShapeSettings shape;
    if (!collider.BuildShape(shape)) {
        if (!entry.failed) {
            Log::Error("physics: the collider on '" + collider.gameObject().Path() + "' has no usable shape");
        }
        entry.failed = true;
        return;
    }
    GameObject& object = collider.gameObject();
    shape.isTrigger = collider.isTrigger;
    shape.material = collider.material;
    // The simulation gets a layer within 0..31, so -1 becomes 0 and 40 becomes 31, while the entry
    // keeps the object's own value.
    shape.layer = std::clamp(object.layer(), 0, 31);
    shape.user = &collider;
    entry.layer = object.layer();
    entry.scale = object.transform().lossyScale();
    const Pose objectPose = WorldPose(object.transform());
    Rigidbody* owner = s.OwnerOf(collider);
    BodyId body = 0;
    if (owner) {
        // Turns the shape's pose from the object's frame into the body's, going through world
        // space. With the body at (10, 0, 0) turned 90° about y, and an unrotated object at (12,
        // 0, 0) whose shape centre is (0, 1, 0), the world centre is (12, 1, 0). Its offset (2, 1,
        // 0) becomes (0, 1, 2) in the body's frame.
        const Pose reference = WorldPose(owner->transform());
        const Quaternion toReference = glm::inverse(reference.rotation);
        const Vector3 worldCenter = objectPose.position + objectPose.rotation * shape.localPose.position;
        shape.localPose.position = toReference * (worldCenter - reference.position);
        shape.localPose.rotation = toReference * objectPose.rotation * shape.localPose.rotation;
        body = s.bodyOf[owner]->id;
    } else {
        // The static body takes the object's pose, so the shape's local pose can stay as built.
        // The pose and the watch are kept to notice when the object moves.
        BodySettings settings;
        settings.motion = MotionType::Static;
        settings.pose = objectPose;
        body = s.simulation.CreateBody(settings);
        entry.staticBody = body;
        entry.staticPose = objectPose;
        entry.watch.Record(object);
    }
    entry.owner = owner;
    entry.shape = s.simulation.AddShape(body, shape);
    if (!entry.shape) {
        entry.failed = true;
        return;
    }
    s.byShape[entry.shape] = &entry;
    // Ignored pairs are stored by collider but applied by shape, so each new shape has to be given
    // them again. A partner without a shape yet is skipped; its own Rebuild sets the pair.
    for (const auto& [a, b] : s.ignored) {
        const Collider* other = a == &collider ? b : (b == &collider ? a : nullptr);
        auto found = other ? s.colliderOf.find(other) : s.colliderOf.end();
        if (found != s.colliderOf.end() && found->second->shape) {
            s.simulation.SetShapePairIgnored(entry.shape, found->second->shape, true);
        }
    }
}

// Expects a registered joint. It ends in one of four ways: refreshed in place, created anew,
// broken for good, or waiting. The waiting paths return with `dirty` still set, so the joint
// remains due for another try.
void PhysicsWorld::Rebuild(Joint& joint) {
    State& s = *m_state;
    State::JointEntry& entry = *s.jointOf[&joint];
    if (joint.m_joint && s.simulation.JointExists(joint.m_joint) && !joint.Reshaped()) {
        // Only the target or drives changed: no need to make it again.
        joint.Refresh(s.simulation, joint.m_joint);
        entry.dirty = false;
        return;
    }
    if (joint.m_joint) {
        s.simulation.DestroyJoint(joint.m_joint);
        joint.m_joint = 0;
    }
    // Warns once per joint until MarkDirty resets the flag, so a joint that waits for many steps
    // does not fill the log.
    auto warn = [&](const std::string& why) {
        if (!entry.warned) {
            Log::Warning("physics: the joint on '" + joint.gameObject().Path() + "' " + why);
        }
        entry.warned = true;
    };
    Rigidbody* own = nullptr;
    for (Rigidbody* body : joint.gameObject().GetComponents<Rigidbody>()) {
        if (s.bodyOf.count(body)) {
            own = body;
        }
    }
    if (!own) {
        warn("needs an enabled Rigidbody on its object; it waits for one");
        return;
    }
    // Must come before any use of connectedBody: once the token has expired, the pointer refers to
    // a destroyed body and may not be followed.
    if (entry.hadConnected && entry.connectedLifetime.expired()) {
        // The connected body is gone for good: the joint no longer holds anything.
        joint.connectedBody = nullptr;
        warn("lost its connected body; it holds nothing");
        entry.dirty = false;
        entry.broken = true;
        return;
    }
    BodyId connected = 0;
    if (joint.connectedBody) {
        auto it = s.bodyOf.find(joint.connectedBody);
        if (it == s.bodyOf.end()) {
            warn("waits for its connected body to be enabled");
            return;
        }
        connected = it->second->id;
        // From now on a destroyed connected body is noticed, however the field was set.
        entry.connectedLifetime = joint.connectedBody->lifetime();
        entry.hadConnected = true;
    }
    // The anchor is scaled per axis here, as the body's pose carries only position and rotation:
    // (0, 1, 0) under a scale of (2, 3, 2) becomes (0, 3, 0).
    const Vector3 scaledAnchor = joint.anchor * joint.transform().lossyScale();
    joint.m_joint = joint.Create(s.simulation, s.bodyOf[own]->id, connected, scaledAnchor);
    joint.Remember();
    entry.dirty = false;
}

// Compares the fields with those last sent and calls a setter only for the differences.
// Rigidbody::Sync runs this before nearly every operation, so an unchanged body must cost no
// simulation calls.
void PhysicsWorld::PushSettings(Rigidbody& body) {
    auto it = m_state->bodyOf.find(&body);
    if (it == m_state->bodyOf.end()) {
        return;
    }
    State::BodyEntry& entry = *it->second;
    PhysicsSimulation& sim = m_state->simulation;
    const SentSettings now = SettingsOf(body);
    SentSettings& sent = entry.sent;
    if (now.mass != sent.mass) {
        sim.SetMass(entry.id, now.mass);
    }
    if (now.drag != sent.drag || now.angularDrag != sent.angularDrag) {
        sim.SetDrag(entry.id, now.drag, now.angularDrag);
    }
    if (now.useGravity != sent.useGravity) {
        sim.SetUseGravity(entry.id, now.useGravity);
    }
    if (now.isKinematic != sent.isKinematic) {
        sim.SetMotionType(entry.id, now.isKinematic ? MotionType::Kinematic : MotionType::Dynamic);
    }
    if (now.constraints != sent.constraints) {
        sim.SetConstraints(entry.id, now.constraints);
    }
    if (now.maxAngularVelocity != sent.maxAngularVelocity) {
        sim.SetMaxAngularVelocity(entry.id, now.maxAngularVelocity);
    }
    if (now.collisionDetectionMode != sent.collisionDetectionMode) {
        sim.SetContinuous(entry.id, now.collisionDetectionMode != CollisionDetectionMode::Discrete);
    }
    // Either field can change the result. Switching to automatic sends nullopt, and switching back
    // sends the stored centre even if that value never changed.
    if (now.automaticCenterOfMass != sent.automaticCenterOfMass || now.centerOfMass != sent.centerOfMass) {
        sim.SetCenterOfMass(entry.id,
                            now.automaticCenterOfMass ? std::nullopt : std::optional(now.centerOfMass));
    }
    sent = now;
}

// Stores a target for the step to pick up. A null argument leaves that half as it was, so a
// position and a rotation set by separate calls combine, and a later call replaces an earlier one
// of the same kind.
void PhysicsWorld::SetPendingPose(Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
    auto it = m_state->bodyOf.find(&body);
    if (it == m_state->bodyOf.end()) {
        return;
    }
    if (position) {
        it->second->pendingPosition = *position;
    }
    if (rotation) {
        it->second->pendingRotation = *rotation;
    }
}

}
