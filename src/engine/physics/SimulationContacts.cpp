// Pair filtering, contact materials, contact events and ray casts of PhysicsSimulation.

#include "engine/physics/SimulationImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <span>

namespace engine {

using namespace sim;

namespace {

// Gives null for Bullet shapes that carry no record, which lets the wrapper overload go on to the
// parent.
const ShapeRec* ShapeOf(const btCollisionShape* shape) {
    return shape ? static_cast<const ShapeRec*>(shape->getUserPointer()) : nullptr;
}

/// The shape a contact belongs to: triangles and compound children are found through their parents.
const ShapeRec* ShapeOf(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent) {
        if (const ShapeRec* shape = ShapeOf(wrapper->getCollisionShape())) {
            return shape;
        }
    }
    return nullptr;
}

// The broadphase lets two objects through as soon as one of their shape pairs may collide, so each
// child pair has to be tested again here. Shapes without a record are let through.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const ShapeRec* shapeA = ShapeOf(a);
    const ShapeRec* shapeB = ShapeOf(b);
    if (!shapeA || !shapeB) {
        return true;
    }
    return shapeA->sim->ShapesCollide(*shapeA, *shapeB);
}

bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                  const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    // Corrects normals at the inner edges of triangle meshes, where a sliding body would otherwise
    // catch. Either side may be the mesh, hence both orders; the call whose first wrapper is not a
    // triangle does nothing.
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
    const ShapeRec* shape0 = ShapeOf(wrap0);
    const ShapeRec* shape1 = ShapeOf(wrap1);
    if (shape0 && shape1) {
        const PhysicsMaterial& m0 = shape0->settings.material;
        const PhysicsMaterial& m1 = shape1->settings.material;
        // Replaces Bullet's default product with the mean: frictions of 0.4 and 0.8 give 0.6, not
        // 0.32.
        point.m_combinedFriction = 0.5f * (m0.friction + m1.friction);
        point.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
    }
    return true;
}

// Relies on solids being in compound order, so that Bullet's child index can be used directly. An
// index of -1 or past the end gives null.
ShapeRec* ShapeAt(const ObjectInfo& info, int childIndex) {
    if (info.single) {
        return info.single;
    }
    const std::vector<ShapeRec*>& solids = info.body->solids;
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size() ? solids[childIndex]
                                                                                   : nullptr;
}

// Keeps the nearest accepted hit together with the shape it struck; a null m_shape after the test
// means that nothing was hit.
class ClosestRay : public btCollisionWorld::RayResultCallback {
public:
    ClosestRay(std::uint32_t mask, bool hitTriggers) : m_mask(mask), m_hitTriggers(hitTriggers) {
        // Selects Bullet's GJK convex cast in place of its default subsimplex one.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        if (!info) {
            return false;
        }
        if (info->single) {
            return Accepts(*info->single);
        }
        // Only a coarse test for a compound: with children on layers 2 and 5, a mask for layer 5
        // passes the whole object, and a hit on the layer 2 child is refused later in
        // addSingleResult.
        return (info->layerBits & m_mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ObjectInfo*>(result.m_collisionObject->getUserPointer());
        // Compound children report their index as the triangle index.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ShapeRec* shape = info ? ShapeAt(*info, child) : nullptr;
        // Returning the unchanged fraction leaves the ray as long as it was, so a refused shape
        // does not hide what lies behind it. At equal fractions the earlier hit stays.
        if (!shape || !Accepts(*shape) || result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        m_shape = shape;
        m_normal = normalInWorldSpace
                       ? result.m_hitNormalLocal
                       : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    ShapeRec* m_shape = nullptr;
    btVector3 m_normal{0, 0, 0};

private:
    bool Accepts(const ShapeRec& shape) const {
        return (LayerBit(shape.settings.layer) & m_mask) != 0 && (m_hitTriggers || !shape.settings.isTrigger);
    }

    std::uint32_t m_mask;
    bool m_hitTriggers;
};

}

void sim::InstallGlobalCallbacks() {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &ContactAdded;
}

// Objects without an ObjectInfo never pair.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* info0 = static_cast<const ObjectInfo*>(object0->getUserPointer());
    const auto* info1 = static_cast<const ObjectInfo*>(object1->getUserPointer());
    return info0 && info1 && m_sim.ObjectsCollide(*info0, *info1);
}

bool PhysicsSimulation::Impl::ShapesCollide(const ShapeRec& a, const ShapeRec& b) const {
    // Only the row of the first shape is read, so layerCollide must be symmetric; otherwise the
    // answer would depend on argument order. PairKey orders the ids itself.
    return (layerCollide[static_cast<std::size_t>(a.settings.layer)] & LayerBit(b.settings.layer)) != 0 &&
           ignoredPairs.count(PairKey(a.id, b.id)) == 0;
}

bool PhysicsSimulation::Impl::ObjectsCollide(const ObjectInfo& a, const ObjectInfo& b) const {
    if (a.body == b.body) {
        return false;
    }
    // Moving includes kinematic. A kinematic trigger can therefore meet a static shape, a
    // kinematic solid cannot, and two static bodies never pair, even with a trigger.
    const bool movingA = !a.body->isStatic();
    const bool movingB = !b.body->isStatic();
    // Solid pairs need a dynamic side; a trigger needs some rigid body on either side.
    if (!(a.body->isDynamic() || b.body->isDynamic() || ((a.trigger || b.trigger) && (movingA || movingB)))) {
        return false;
    }
    // The span points at the single member inside the ObjectInfo, so the parameter must stay a
    // reference; a copy would leave the span dangling.
    auto shapesOf = [](const ObjectInfo& info) {
        return info.single ? std::span<ShapeRec* const>(&info.single, 1)
                           : std::span<ShapeRec* const>(info.body->solids);
    };
    for (ShapeRec* shapeA : shapesOf(a)) {
        for (ShapeRec* shapeB : shapesOf(b)) {
            if (ShapesCollide(*shapeA, *shapeB)) {
                return true;
            }
        }
    }
    return false;
}

void PhysicsSimulation::Impl::Refresh(btCollisionObject& object) {
    // An object without a handle is not in the broadphase and has no pairs to find again.
    if (object.getBroadphaseHandle()) {
        world->refreshBroadphaseProxy(&object);
    }
    // A sleeping body would not react to the changed filter, for example when its support stops
    // colliding with it.
    if (!object.isStaticOrKinematicObject()) {
        object.activate(true);
    }
}

void PhysicsSimulation::Impl::RefreshBody(BodyRec& body) {
    if (body.rigid && body.inWorld) {
        Refresh(*body.rigid);
    }
}

// Reduces Bullet's manifolds to one contact per shape pair, then compares that list with the one
// from the previous call to produce enter, stay and exit events.
void PhysicsSimulation::Impl::CollectContacts() {
    std::vector<PairContact> found;
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // A manifold can exist without points while only the bounding boxes overlap, which is not
        // a touch.
        if (points == 0) {
            continue;
        }
        const auto* info0 = static_cast<const ObjectInfo*>(manifold->getBody0()->getUserPointer());
        const auto* info1 = static_cast<const ObjectInfo*>(manifold->getBody1()->getUserPointer());
        if (!info0 || !info1) {
            continue;
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ShapeRec* shape0 = ShapeAt(*info0, point.m_index0);
            ShapeRec* shape1 = ShapeAt(*info1, point.m_index1);
            // The filter is asked again because cached manifold points can outlive a change to
            // layers or ignored pairs.
            if (!shape0 || !shape1 || shape0->body == shape1->body || !ShapesCollide(*shape0, *shape1)) {
                continue;
            }
            // One trigger makes the whole pair a trigger pair. A gap of 0.004 m counts as contact
            // between solids but not for a trigger.
            const bool trigger = shape0->settings.isTrigger || shape1->settings.isTrigger;
            // Triggers need real overlap; solid shapes count from a little before they meet.
            if (point.getDistance() >= (trigger ? 0.0f : kContactOffset)) {
                continue;
            }
            PairContact contact;
            // The swap comes after the child indices are resolved, since those follow Bullet's
            // order and not the id order.
            if (shape0->id > shape1->id) {
                std::swap(shape0, shape1);
            }
            contact.key = PairKey(shape0->id, shape1->id);
            contact.a = shape0;
            contact.b = shape1;
            contact.trigger = trigger;
            contact.distance = point.getDistance();
            // The midpoint is the same from both sides, so swapping the shapes does not affect it.
            contact.point = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            found.push_back(contact);
        }
    }
    // One contact per pair, its deepest point.
    std::sort(found.begin(), found.end(), [](const PairContact& x, const PairContact& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    // Penetration is a negative distance, so the sort puts the deepest point first and this keeps
    // it: of -0.03 and 0.002, the first survives.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const PairContact& x, const PairContact& y) { return x.key == y.key; }),
                found.end());

    // Velocity of b as seen from a. The saved values are used because the solver has already
    // changed the current ones in response to the contact.
    auto relativeVelocity = [](const PairContact& c) {
        return FromBt(c.b->body->preStepVelocity - c.a->body->preStepVelocity);
    };
    std::vector<ContactEvent> exits;
    std::size_t before = 0;
    std::size_t now = 0;
    // Walks both key-sorted lists in step. Old keys 1, 2 and new keys 2, 3 give an exit for 1, a
    // match for 2 and an enter for 3.
    while (before < contacts.size() || now < found.size()) {
        const bool takeOld =
            now == found.size() || (before < contacts.size() && contacts[before].key < found[now].key);
        const bool takeNew =
            before == contacts.size() || (now < found.size() && found[now].key < contacts[before].key);
        if (takeOld) {
            const PairContact& old = contacts[before++];
            // A solid pair that parts is dropped without an event. Exits carry zero vectors, as no
            // contact is left to measure.
            if (old.trigger) {
                exits.push_back(
                    {ContactEvent::Kind::TriggerExit, old.a->id, old.b->id, Vector3(0.0f), Vector3(0.0f)});
            }
        } else if (takeNew) {
            const PairContact& c = found[now++];
            events.push_back(
                {c.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, c.a->id,
                 c.b->id, relativeVelocity(c), FromBt(c.point)});
        } else {
            const PairContact& c = found[now++];
            ++before;
            // A lasting solid contact is silent; its only event is the enter.
            if (c.trigger) {
                events.push_back({ContactEvent::Kind::TriggerStay, c.a->id, c.b->id, relativeVelocity(c),
                                  FromBt(c.point)});
            }
        }
    }
    // Exits follow all enters and stays of this call, still in key order.
    events.insert(events.end(), exits.begin(), exits.end());
    // The baseline for the next call. It holds plain ShapeRec pointers, so a shape's entries must
    // be removed before the shape is destroyed.
    contacts = std::move(found);
}

// The exits are returned, not queued in events, so the caller decides when to deliver them.
// Erasing keeps the remaining contacts sorted, which CollectContacts depends on.
std::vector<ContactEvent> PhysicsSimulation::Impl::EndContacts(ShapeId shape) {
    std::vector<ContactEvent> exits;
    std::erase_if(contacts, [&](const PairContact& c) {
        if (c.a->id != shape && c.b->id != shape) {
            return false;
        }
        if (c.trigger) {
            exits.push_back(
                {ContactEvent::Kind::TriggerExit, c.a->id, c.b->id, Vector3(0.0f), Vector3(0.0f)});
        }
        return true;
    });
    return exits;
}

std::optional<SimulationRayHit> PhysicsSimulation::Raycast(const Vector3& origin, const Vector3& direction,
                                                           float maxDistance, std::uint32_t layerMask,
                                                           bool hitTriggers) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. An infinite maxDistance passes, because it is cut
    // below.
    if (!(length > 1e-9f) || !std::isfinite(length) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
        return std::nullopt;
    }
    // Applies pending changes first, so the ray meets the shapes as they are now set.
    m_impl->Flush();
    // Bullet's ray test degrades over very long rays; an endless ray is cut at 10 km.
    const float distance = std::min(maxDistance, 1.0e4f);
    const btVector3 from = ToBt(origin);
    // Dividing by the length makes the distance metres whatever the direction's size: (0, 0, -2)
    // with a distance of 5 ends 5 m along -z.
    const btVector3 to = from + ToBt(direction / length) * distance;
    ClosestRay callback(layerMask, hitTriggers);
    m_impl->world->rayTest(from, to, callback);
    if (!callback.m_shape) {
        return std::nullopt;
    }
    SimulationRayHit hit;
    hit.shape = callback.m_shape->id;
    hit.point = FromBt(from.lerp(to, callback.m_closestHitFraction));
    hit.normal = FromBt(callback.m_normal.safeNormalize());
    // The fraction is a share of the cut distance, not of maxDistance: 0.25 of an 8 m ray is 2 m.
    hit.distance = callback.m_closestHitFraction * distance;
    return hit;
}

}
