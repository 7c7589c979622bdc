/*
 * Keeps scene components and the physics simulation in step with each other. Registered bodies,
 * colliders and joints live as entries in one shared state, which pairs component pointers with
 * simulation handles and carries dirty flags for work put off until it is needed. FixedStep runs
 * in a set order: rebuild what is dirty, push the game's changes in, advance the simulation, write
 * poses back to the transforms, then deliver contact events to components. Raycasts share the
 * collider rebuild, so they may do deferred work as well. Ignored pairs are kept here by collider
 * and passed on to the simulation by shape.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>

namespace engine {

using namespace physics_world;

PhysicsWorld::PhysicsWorld() : m_state(std::make_unique<State>()) {}

// Components can outlive the world, so their links back to it are cleared while the entry lists
// still exist; m_state is only destroyed after this body has run. Handle 0 means none, so a body
// or joint does not keep a number from a simulation that is gone.
PhysicsWorld::~PhysicsWorld() {
    for (auto& entry : m_state->bodies) {
        entry->body->m_world = nullptr;
        entry->body->m_body = 0;
    }
    for (auto& entry : m_state->colliders) {
        entry->collider->m_world = nullptr;
    }
    for (auto& entry : m_state->joints) {
        entry->joint->m_world = nullptr;
        entry->joint->m_joint = 0;
    }
}

Vector3 PhysicsWorld::gravity() const {
    return m_state->simulation.gravity();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_state->simulation.SetGravity(gravity);
}

PhysicsSimulation& PhysicsWorld::simulation() {
    return m_state->simulation;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    m_state->simulation.SetLayerCollision(layer1, layer2, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return !m_state->simulation.LayersCollide(layer1, layer2);
}

// The pair has no order: (a, b) and (b, a) are the same entry, so it is stored once and either
// order removes it.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    State& s = *m_state;
    if (&a == &b) {
        return;
    }
    auto same = [&](const std::pair<const Collider*, const Collider*>& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    };
    const bool known = std::any_of(s.ignored.begin(), s.ignored.end(), same);
    if (!s.colliderOf.count(&a) || !s.colliderOf.count(&b)) {
        Log::Warning("physics: IgnoreCollision needs two enabled colliders ('" + a.gameObject().Path() +
                     "', '" + b.gameObject().Path() + "'); ignored");
        return;
    }
    if (ignore && !known) {
        s.ignored.emplace_back(&a, &b);
    } else if (!ignore) {
        std::erase_if(s.ignored, same);
    }
    const ShapeId shapeA = s.colliderOf[&a]->shape;
    const ShapeId shapeB = s.colliderOf[&b]->shape;
    // A collider can be registered and have no shape, in which case its handle is 0. The pair is
    // then only remembered in the list, which is also what GetIgnoreCollision answers from.
    if (shapeA && shapeB) {
        s.simulation.SetShapePairIgnored(shapeA, shapeB, ignore);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return std::any_of(m_state->ignored.begin(), m_state->ignored.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

// Leaves `hit` untouched on a miss. Pending collider rebuilds are done first so that the ray meets
// current shapes, but transforms the game has moved are pushed only by FixedStep.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    State& s = *m_state;
    RebuildColliders();
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    const auto found = s.simulation.Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    Collider* collider = found ? s.ColliderOf(found->shape) : nullptr;
    if (!collider) {
        return false;
    }
    hit.point = found->point;
    hit.normal = found->normal;
    hit.distance = found->distance;
    hit.collider = collider;
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

// Answers from the registered entry and not by searching the hierarchy, so after a reparent the
// owner can lag until RebuildColliders has run. Null for an unregistered collider or one without a
// body.
Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
    auto it = m_state->colliderOf.find(&collider);
    return it == m_state->colliderOf.end() ? nullptr : it->second->owner;
}

// A nonzero handle is not proof enough: destroying a body in the simulation takes its joints
// along. Handles are never reused, so a stale one cannot match a newer joint.
bool PhysicsWorld::Holds(const Joint& joint) const {
    return joint.m_joint != 0 && m_state->simulation.JointExists(joint.m_joint);
}

void PhysicsWorld::FrameBegin() {
    m_state->unloading = nullptr;
}

void PhysicsWorld::SceneUnloading(Scene& scene) {
    // Objects going with their scene end their contacts silently.
    m_state->unloading = &scene;
}

void PhysicsWorld::RebuildColliders() {
    State& s = *m_state;
    if (s.topologyDirty) {
        s.topologyDirty = false;
        for (auto& entry : s.colliders) {
            // A changed hierarchy matters only to colliders whose owning body is now another, or
            // that have no shape yet. One whose build has failed is not tried again while its
            // owner stays the same.
            if (entry->owner != s.OwnerOf(*entry->collider) || (!entry->shape && !entry->failed)) {
                entry->dirty = true;
                s.collidersDirty = true;
            }
        }
    }
    if (!s.collidersDirty) {
        return;
    }
    // Cleared before the rebuilds, so that a collider marked dirty by a moment during them is kept
    // for the next call.
    s.collidersDirty = false;
    // Rebuilding may report exits, whose moments may change the list: go by a copy.
    std::vector<Collider*> dirty;
    for (auto& entry : s.colliders) {
        if (entry->dirty) {
            dirty.push_back(entry->collider);
        }
    }
    for (Collider* collider : dirty) {
        // The pointer serves only as a lookup key until it is found, since an earlier rebuild may
        // have led to this collider being removed or already rebuilt.
        auto it = s.colliderOf.find(collider);
        if (it != s.colliderOf.end() && it->second->dirty) {
            Rebuild(*collider);
        }
    }
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    State& s = *m_state;
    PhysicsSimulation& sim = s.simulation;
    RebuildColliders();
    std::vector<Joint*> joints;
    for (auto& entry : s.joints) {
        if (entry->dirty) {
            joints.push_back(entry->joint);
        }
    }
    for (Joint* joint : joints) {
        if (s.jointOf.count(joint)) {
            Rebuild(*joint);
        }
    }

    // What the game changed since the last step.
    for (auto& entry : s.bodies) {
        Rigidbody& body = *entry->body;
        PushSettings(body);
        // A requested move wins over a changed transform. The part not requested comes from the
        // simulation: with only a position pending, the body keeps its simulated rotation.
        if (entry->pendingPosition || entry->pendingRotation) {
            const Pose current = sim.bodyPose(entry->id);
            const Pose target{entry->pendingPosition.value_or(current.position),
                              entry->pendingRotation.value_or(current.rotation)};
            if (body.isKinematic) {
                sim.MoveKinematic(entry->id, target);
            } else {
                sim.SetBodyPose(entry->id, target);
            }
        } else if (entry->watch.Changed(body.gameObject())) {
            // Moved by the game (or with a parent): the body goes where its object now is.
            const Pose now = WorldPose(body.transform());
            if (body.isKinematic) {
                sim.MoveKinematic(entry->id, now);
            } else {
                sim.SetBodyPose(entry->id, now);
            }
            entry->written = now;
            // Recorded at once so that this same change is not taken for a new one at the next
            // step.
            entry->watch.Record(body.gameObject());
        }
    }
    for (auto& entry : s.colliders) {
        if (!entry->shape) {
            continue;
        }
        GameObject& object = entry->collider->gameObject();
        if (object.layer() != entry->layer) {
            entry->layer = object.layer();
            // The entry keeps the object's own number and only the simulation gets the clamped
            // one. Layer 40 is stored as 40 and sent as 31; storing 31 would make the comparison
            // differ at every step.
            sim.SetShapeLayer(entry->shape, std::clamp(entry->layer, 0, 31));
        }
        if (entry->staticBody && entry->watch.Changed(object)) {
            entry->watch.Record(object);
            if (object.transform().lossyScale() != entry->scale) {
                // Sizes follow the scale: the shape is made again.
                entry->dirty = true;
                // The next RebuildColliders picks this up, from a raycast or the following step;
                // the step now under way still uses the old shape.
                s.collidersDirty = true;
                continue;
            }
            const Pose now = WorldPose(object.transform());
            if (now != entry->staticPose) {
                sim.SetBodyPose(entry->staticBody, now);
                entry->staticPose = now;
            }
        }
    }
    for (auto& entry : s.joints) {
        if (entry->joint->m_joint) {
            entry->joint->Refresh(sim, entry->joint->m_joint);
        }
    }

    sim.Step(fixedDeltaTime);

    // Parents before children, so that writing a parent does not move a child already written.
    bool ordered = !s.orderDirty;
    int previous = 0;
    for (State::BodyEntry* entry : s.writeOrder) {
        entry->depth = Depth(entry->body->gameObject());
        ordered = ordered && entry->depth >= previous;
        previous = entry->depth;
    }
    // Depths are measured afresh each step, so a reparented body is noticed without the flag:
    // depths 0, 1, 1 turning into 0, 2, 1 fall at the end and force a new sort.
    if (!ordered) {
        s.orderDirty = false;
        s.writeOrder.clear();
        for (auto& entry : s.bodies) {
            entry->depth = Depth(entry->body->gameObject());
            s.writeOrder.push_back(entry.get());
        }
        // Stable, so bodies of equal depth keep their order in the body list and are written in
        // the same order each time.
        std::stable_sort(s.writeOrder.begin(), s.writeOrder.end(),
                         [](const auto* a, const auto* b) { return a->depth < b->depth; });
    }
    for (State::BodyEntry* entry : s.writeOrder) {
        Rigidbody& body = *entry->body;
        const bool moved = entry->pendingPosition || entry->pendingRotation;
        // A kinematic body without a requested move is led by its transform, so nothing is written
        // over it.
        if (!body.isKinematic || moved) {
            const Pose pose = sim.bodyPose(entry->id);
            body.transform().SetPosition(pose.position);
            body.transform().SetRotation(pose.rotation);
            entry->written = pose;
        }
        entry->pendingPosition.reset();
        entry->pendingRotation.reset();
    }
    // Recorded once all are written: writing a body moves the children it carries.
    for (State::BodyEntry* entry : s.writeOrder) {
        GameObject& object = entry->body->gameObject();
        // Without this, the poses just written would look like moves by the game, and the next
        // step would push them back in as teleports.
        if (entry->watch.Changed(object)) {
            entry->watch.Record(object);
        }
    }

    // Contacts last: what the components do with them meets a world already written back.
    const std::vector<ContactEvent> events = sim.events();
    for (const ContactEvent& event : events) {
        Collider* a = s.ColliderOf(event.a);
        Collider* b = s.ColliderOf(event.b);
        if (!a || !b) {
            continue;
        }
        // Being alive and being registered are checked separately: the first covers a destroyed
        // collider, the second one that still exists but has left the world. The body of b is
        // looked up only when b is told, as it may have changed by then.
        const std::weak_ptr<void> aliveB = b->lifetime();
        Rigidbody* bodyA = AttachedRigidbody(*a);
        auto tellB = [&](auto call) {
            // The first side's moments may have taken the second away.
            if (!aliveB.expired() && s.colliderOf.count(b)) {
                Tell(*b, AttachedRigidbody(*b), call);
            }
        };
        switch (event.kind) {
        case ContactEvent::Kind::TriggerEnter:
            Tell(*a, bodyA, [&](Component& c) { c.OnTriggerEnter(*b); });
            tellB([&](Component& c) { c.OnTriggerEnter(*a); });
            break;
        case ContactEvent::Kind::TriggerStay:
            Tell(*a, bodyA, [&](Component& c) { c.OnTriggerStay(*b); });
            tellB([&](Component& c) { c.OnTriggerStay(*a); });
            break;
        case ContactEvent::Kind::TriggerExit:
            Tell(*a, bodyA, [&](Component& c) { c.OnTriggerExit(*b); });
            tellB([&](Component& c) { c.OnTriggerExit(*a); });
            break;
        case ContactEvent::Kind::CollisionEnter: {
            const Collision forA{&b->gameObject(), b, event.relativeVelocity, event.point};
            // Each side gets the other's velocity relative to its own. If a rests and b falls at
            // (0, -5, 0), a is told (0, -5, 0) and b is told (0, 5, 0).
            const Collision forB{&a->gameObject(), a, -event.relativeVelocity, event.point};
            Tell(*a, bodyA, [&](Component& c) { c.OnCollisionEnter(forA); });
            tellB([&](Component& c) { c.OnCollisionEnter(forB); });
            break;
        }
        }
    }
}

}
