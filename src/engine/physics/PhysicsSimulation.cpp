/*
 * Runs a Bullet world behind integer ids for bodies and shapes, and turns each step into a list of
 * contact events. A static body has no rigid body; its shapes, like triggers on moving bodies, get
 * collision objects of their own, while a moving body's solid shapes belong to its single rigid
 * body. Adding or removing such a solid only marks the body dirty, and the Flush at the start of
 * Step must run before the world is advanced. Layer and ignored-pair changes refresh the objects
 * concerned at once.
 */
#include "engine/physics/PhysicsSimulation.h"

#include "engine/core/Log.h"
#include "engine/physics/SimulationImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace sim;

namespace {

/// Bullet's pools hold 4096 contact manifolds and pair algorithms (4.2 MiB, every entry touched when the
/// pool is made); a level ride has at most about 50 manifolds and 70 overlapping pairs at once. Past the
/// pool Bullet allocates each further one on its own, so a pile-up only costs speed, never contacts.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

// The world keeps raw pointers to the four objects built before it, so they must be made first and
// outlive it.
PhysicsSimulation::Impl::Impl()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())) {
    // All 32 bits set in each entry: every layer starts out colliding with every other and with
    // itself.
    layerCollide.fill(0xffffffffu);
    world->setGravity(ToBt(gravity));
    // Only moving objects get their bounds recomputed each step; moved static ones are updated by hand.
    world->setForceUpdateAllAabbs(false);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // `this` is handed over as the world's user info, which PostTick reads back. The final false
    // asks for the call after each internal step instead of before it.
    world->setInternalTickCallback(&Impl::PostTick, this, false);
    InstallGlobalCallbacks();
}

PhysicsSimulation::Impl::~Impl() {
    // Constraints refer to rigid bodies, so they go first. Bodies and shape objects then leave the
    // world before the records that own them are freed, or Bullet would be left with dangling
    // pointers.
    for (auto& joint : joints) {
        DropConstraint(*joint);
    }
    for (auto& body : bodies) {
        if (body->rigid && body->inWorld) {
            world->removeRigidBody(body->rigid.get());
        }
        for (auto& shape : body->shapes) {
            RemoveOwnObject(*shape);
        }
    }
    joints.clear();
    bodies.clear();
}

BodyRec* PhysicsSimulation::Impl::FindBody(BodyId id) const {
    // The binary search needs `bodies` in ascending id order. CreateBody appends with a growing id
    // and erasing keeps the order, so the list must not be reordered.
    auto it =
        std::lower_bound(bodies.begin(), bodies.end(), id,
                         [](const std::unique_ptr<BodyRec>& b, BodyId wanted) { return b->id < wanted; });
    return it != bodies.end() && (*it)->id == id ? it->get() : nullptr;
}

ShapeRec* PhysicsSimulation::Impl::FindShape(ShapeId id) const {
    auto it = shapes.find(id);
    return it == shapes.end() ? nullptr : it->second;
}

JointRec* PhysicsSimulation::Impl::FindJoint(JointId id) const {
    // As with bodies, the list has to stay sorted by id for this search to work.
    auto it =
        std::lower_bound(joints.begin(), joints.end(), id,
                         [](const std::unique_ptr<JointRec>& j, JointId wanted) { return j->id < wanted; });
    return it != joints.end() && (*it)->id == id ? it->get() : nullptr;
}

btTransform PhysicsSimulation::Impl::ReferenceTransform(const BodyRec& body) const {
    if (body.isStatic()) {
        return ToBt(body.staticPose);
    }
    // The rigid body's transform sits at the centre of mass, so the offset is undone to get the
    // body's own origin. Unrotated, with the centre 1 above the origin and the rigid body at
    // height 5, the result is at height 4.
    return body.rigid->getWorldTransform() * body.com.inverse();
}

void PhysicsSimulation::Impl::MoveFollowers(BodyRec& body) {
    const btTransform reference = ReferenceTransform(body);
    for (auto& shape : body.shapes) {
        if (shape->object) {
            shape->object->setWorldTransform(reference * shape->local);
            shape->object->setInterpolationWorldTransform(shape->object->getWorldTransform());
            // Only an object that is in the world has a broadphase handle. Without the update,
            // pairs would still be found from its old bounds.
            if (shape->object->getBroadphaseHandle()) {
                world->updateSingleAabb(shape->object.get());
            }
        }
    }
}

void PhysicsSimulation::Impl::PostTick(btDynamicsWorld* dynamicsWorld, btScalar) {
    auto* self = static_cast<Impl*>(dynamicsWorld->getWorldUserInfo());
    for (BodyRec* body : self->moving) {
        // Kinematic bodies, bodies outside the world and sleeping ones are left alone.
        if (!body->isDynamic() || !body->inWorld || !body->rigid->isActive()) {
            continue;
        }
        btRigidBody& rigid = *body->rigid;
        // Bullet has no speed limit of its own; frozen axes are zeroed too, in case anything slipped through.
        btVector3 angular = Mul(rigid.getAngularVelocity(), rigid.getAngularFactor());
        const btScalar limit = body->settings.maxAngularVelocity;
        const btScalar speed = angular.length();
        // Scaling keeps the spin axis: at a limit of 7, a speed of 14 is multiplied by 0.5. The
        // second test prevents a division by zero should the limit be negative.
        if (speed > limit && speed > 0) {
            angular *= limit / speed;
        }
        rigid.setAngularVelocity(angular);
        rigid.setLinearVelocity(Mul(rigid.getLinearVelocity(), rigid.getLinearFactor()));
    }
}

// ---------------------------------------------------------------------------------------------------------

PhysicsSimulation::PhysicsSimulation() : m_impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsSimulation::~PhysicsSimulation() = default;

Vector3 PhysicsSimulation::gravity() const {
    return m_impl->gravity;
}

void PhysicsSimulation::SetGravity(const Vector3& gravity) {
    // A single NaN or infinity would spread into the velocities of the bodies, so the whole vector
    // is refused.
    if (!IsFinite(gravity)) {
        Log::Error("physics: gravity must be finite; keeping the old value");
        return;
    }
    m_impl->gravity = gravity;
    m_impl->world->setGravity(ToBt(gravity));
    // Bodies are created with world gravity disabled, so setting it on the world does not reach
    // them and each is updated by itself. Waking them matters because a sleeping body would
    // otherwise stay still under the new gravity.
    for (BodyRec* body : m_impl->moving) {
        m_impl->ApplyMotion(*body);
        body->rigid->activate(true);
    }
}

BodyId PhysicsSimulation::CreateBody(const BodySettings& settings) {
    auto body = std::make_unique<BodyRec>();
    // Bodies and shapes draw from the same counter, so an id is not shared between the two kinds.
    body->id = m_impl->nextId++;
    body->settings = settings;
    if (!IsFinite(settings.pose)) {
        Log::Error("physics: a body was given a pose that is not finite; placing it at the origin");
        body->settings.pose = Pose{};
    }
    body->settings.pose = Normalised(body->settings.pose);
    // Written as a negated test so that NaN is caught too. Only a dynamic body gets the warning;
    // for other kinds the mass is replaced silently.
    if (!(settings.mass > 0.0f) || !std::isfinite(settings.mass)) {
        if (settings.motion == MotionType::Dynamic) {
            Log::Warning("physics: a body's mass must be above 0; using 1 kg");
        }
        body->settings.mass = 1.0f;
    }
    body->info.body = body.get();
    if (body->isStatic()) {
        body->staticPose = body->settings.pose;
        // Nothing is left for a flush to build: a static body's shapes enter the world one by one
        // in AddShape.
        body->shapesDirty = false;
        body->motionDirty = false;
    } else {
        // Bullet's rigid body needs a collision shape from the start, so an empty one stands in
        // while there are no solids. The body is not added to the world here.
        body->empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->empty.get(), btVector3(0, 0, 0));
        body->rigid = std::make_unique<btRigidBody>(info);
        body->rigid->setUserPointer(&body->info);
        body->rigid->setWorldTransform(ToBt(body->settings.pose));
        body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
        // Gravity is set per body (useGravity); no gyroscopic term, so frozen axes stay frozen.
        body->rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);
        // Bullet's own damping is off because Step applies drag itself; using both would slow
        // bodies twice.
        body->rigid->setDamping(0.0f, 0.0f);
        body->rigid->setSleepingThresholds(0.1f, 0.1f);
        body->rigid->setCollisionFlags(body->rigid->getCollisionFlags() |
                                       btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        m_impl->ApplyMotion(*body);
    }
    const BodyId id = body->id;
    if (!body->isStatic()) {
        // The raw pointer stays valid after the move below, since only the unique_ptr moves and
        // not the record. Kinematic bodies are in this list as well.
        m_impl->moving.push_back(body.get());
    }
    m_impl->bodies.push_back(std::move(body));
    return id;
}

std::vector<ContactEvent> PhysicsSimulation::DestroyBody(BodyId id) {
    std::vector<ContactEvent> exits;
    BodyRec* body = m_impl->FindBody(id);
    if (!body) {
        return exits;
    }
    // The loop ends only when the list is empty, so RemoveJoint has to take the joint off this
    // body's list.
    while (!body->joints.empty()) {
        m_impl->RemoveJoint(*body->joints.back());
    }
    for (auto& shape : body->shapes) {
        // Contacts are ended while the shape's record still exists. The exits go back to the
        // caller as the return value.
        std::vector<ContactEvent> ended = m_impl->EndContacts(shape->id);
        exits.insert(exits.end(), ended.begin(), ended.end());
        m_impl->RemoveOwnObject(*shape);
        // A pair key holds one shape id in each 32-bit half, so both halves are checked to drop
        // every pair naming this shape.
        std::erase_if(m_impl->ignoredPairs, [&](std::uint64_t key) {
            return (key >> 32) == shape->id || (key & 0xffffffffu) == shape->id;
        });
        m_impl->shapes.erase(shape->id);
    }
    if (body->rigid && body->inWorld) {
        m_impl->world->removeRigidBody(body->rigid.get());
    }
    // The raw pointer must leave `moving` before the next line frees the body.
    std::erase(m_impl->moving, body);
    std::erase_if(m_impl->bodies, [&](const std::unique_ptr<BodyRec>& b) { return b->id == id; });
    return exits;
}

bool PhysicsSimulation::BodyExists(BodyId body) const {
    return m_impl->FindBody(body) != nullptr;
}

ShapeId PhysicsSimulation::AddShape(BodyId bodyId, const ShapeSettings& settings) {
    BodyRec* body = m_impl->FindBody(bodyId);
    if (!body) {
        Log::Error("physics: a shape was added to an unknown body");
        return 0;
    }
    auto shape = std::make_unique<ShapeRec>();
    shape->id = m_impl->nextId++;
    shape->body = body;
    shape->sim = m_impl.get();
    shape->settings = settings;
    if (!IsFinite(settings.localPose)) {
        Log::Error("physics: a shape was given a placement that is not finite; using the body's origin");
        shape->settings.localPose = Pose{};
    }
    shape->settings.localPose = Normalised(shape->settings.localPose);
    // The layer is used as a bit position in a 32-bit mask, hence the range.
    if (settings.layer < 0 || settings.layer > 31) {
        Log::Warning("physics: layer " + std::to_string(settings.layer) + " is outside 0..31; using 0");
        shape->settings.layer = 0;
    }
    shape->local = ToBt(shape->settings.localPose);
    // Nothing has been registered yet, so a failed build just drops the record and leaves the body
    // unchanged. The id is used up, and 0 tells the caller there is no shape.
    if (!m_impl->BuildShape(*shape)) {
        return 0;
    }
    ShapeRec& raw = *shape;
    const ShapeId id = shape->id;
    body->shapes.push_back(std::move(shape));
    m_impl->shapes[id] = &raw;
    // Solids of a moving body wait for the next flush. Triggers and static shapes go in at once as
    // separate objects, and a moving body's triggers are also listed so that Step can carry them
    // along.
    if (body->isStatic() || raw.settings.isTrigger) {
        m_impl->AddOwnObject(raw);
        if (!body->isStatic()) {
            body->triggers.push_back(&raw);
        }
    } else {
        body->solids.push_back(&raw);
        body->shapesDirty = true;
    }
    m_impl->UpdateLayerBits(*body);
    return id;
}

std::vector<ContactEvent> PhysicsSimulation::RemoveShape(ShapeId id) {
    ShapeRec* shape = m_impl->FindShape(id);
    if (!shape) {
        return {};
    }
    BodyRec& body = *shape->body;
    std::vector<ContactEvent> exits = m_impl->EndContacts(id);
    if (!shape->object) {
        // The compound points at the shape: out of the world until the next flush rebuilds it.
        body.shapesDirty = true;
        if (body.inWorld) {
            m_impl->world->removeRigidBody(body.rigid.get());
            body.inWorld = false;
        }
    }
    m_impl->RemoveOwnObject(*shape);
    // These lists hold raw pointers, as does the id map, so all of them are cleared before the
    // owning entry in `body.shapes` is erased.
    std::erase(body.solids, shape);
    std::erase(body.triggers, shape);
    std::erase_if(m_impl->ignoredPairs,
                  [&](std::uint64_t key) { return (key >> 32) == id || (key & 0xffffffffu) == id; });
    m_impl->shapes.erase(id);
    std::erase_if(body.shapes, [&](const std::unique_ptr<ShapeRec>& s) { return s->id == id; });
    m_impl->UpdateLayerBits(body);
    return exits;
}

bool PhysicsSimulation::ShapeExists(ShapeId shape) const {
    return m_impl->FindShape(shape) != nullptr;
}

BodyId PhysicsSimulation::shapeBody(ShapeId id) const {
    const ShapeRec* shape = m_impl->FindShape(id);
    return shape ? shape->body->id : 0;
}

void* PhysicsSimulation::shapeUser(ShapeId id) const {
    const ShapeRec* shape = m_impl->FindShape(id);
    return shape ? shape->settings.user : nullptr;
}

int PhysicsSimulation::shapeLayer(ShapeId id) const {
    const ShapeRec* shape = m_impl->FindShape(id);
    return shape ? shape->settings.layer : 0;
}

void PhysicsSimulation::SetShapeLayer(ShapeId id, int layer) {
    ShapeRec* shape = m_impl->FindShape(id);
    // An unknown shape, an unchanged layer or one outside 0 to 31 is ignored without a message.
    if (!shape || shape->settings.layer == layer || layer < 0 || layer > 31) {
        return;
    }
    shape->settings.layer = layer;
    // The body's bits are brought up to date before the refresh, so pairs are filtered by the new
    // layer.
    m_impl->UpdateLayerBits(*shape->body);
    if (shape->object) {
        m_impl->Refresh(*shape->object);
    } else {
        m_impl->RefreshBody(*shape->body);
    }
}

void PhysicsSimulation::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Warning("physics: layers are 0..31; " + std::to_string(layerA) + " and " +
                     std::to_string(layerB) + " ignored");
        return;
    }
    // The table is kept symmetric, so checking one direction is enough. An unchanged setting also
    // avoids the refreshes below.
    if (LayersCollide(layerA, layerB) == collide) {
        return;
    }
    auto set = [&](int i, int j) {
        if (collide) {
            m_impl->layerCollide[i] |= LayerBit(j);
        } else {
            m_impl->layerCollide[i] &= ~LayerBit(j);
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Bullet asks the filter when a pair is first found, so pairs already known would keep the old
    // rule. Only objects on one of the two layers are refreshed.
    const std::uint32_t touched = LayerBit(layerA) | LayerBit(layerB);
    for (auto& body : m_impl->bodies) {
        if (body->rigid && (body->info.layerBits & touched)) {
            m_impl->RefreshBody(*body);
        }
        for (auto& shape : body->shapes) {
            if (shape->object && (LayerBit(shape->settings.layer) & touched)) {
                m_impl->Refresh(*shape->object);
            }
        }
    }
}

bool PhysicsSimulation::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        return false;
    }
    return (m_impl->layerCollide[layerA] & LayerBit(layerB)) != 0;
}

void PhysicsSimulation::SetShapePairIgnored(ShapeId a, ShapeId b, bool ignored) {
    ShapeRec* shapeA = m_impl->FindShape(a);
    ShapeRec* shapeB = m_impl->FindShape(b);
    // A shape cannot be paired with itself, and a setting that is already in place causes no
    // refresh.
    if (!shapeA || !shapeB || a == b || ShapePairIgnored(a, b) == ignored) {
        return;
    }
    if (ignored) {
        m_impl->ignoredPairs.insert(PairKey(a, b));
    } else {
        m_impl->ignoredPairs.erase(PairKey(a, b));
    }
    // A moving side's pairs are found again; static pairs never meet.
    for (ShapeRec* shape : {shapeA, shapeB}) {
        if (shape->object) {
            m_impl->Refresh(*shape->object);
        } else {
            m_impl->RefreshBody(*shape->body);
        }
    }
}

bool PhysicsSimulation::ShapePairIgnored(ShapeId a, ShapeId b) const {
    return m_impl->ignoredPairs.count(PairKey(a, b)) != 0;
}

void PhysicsSimulation::Step(float dt) {
    Impl& impl = *m_impl;
    // Cleared before the length is checked, so a skipped step leaves no events from the one
    // before.
    impl.events.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Warning("physics: a step must last more than 0 s; skipped");
        return;
    }
    // Pending changes go in first, so the impulses below act on up-to-date bodies.
    impl.Flush();
    for (BodyRec* body : impl.moving) {
        btRigidBody& rigid = *body->rigid;
        if (body->isDynamic()) {
            const btVector3 zero(0, 0, 0);
            if (body->force != zero || body->torque != zero || body->acceleration != zero ||
                body->angularAcceleration != zero) {
                // Forces spread over the step act as one impulse at its start, as Bullet itself integrates
                // them.
                rigid.applyCentralImpulse(body->force * dt);
                rigid.applyTorqueImpulse(body->torque * dt);
                // An acceleration changes the velocity whatever the mass: 10 over 0.02 s adds 0.2,
                // while a force of 10 on 2 kg adds 0.1. Writing the velocity directly bypasses the
                // axis factors that the impulse calls apply, so they are multiplied in here.
                rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                        Mul(body->acceleration * dt, rigid.getLinearFactor()));
                rigid.setAngularVelocity(rigid.getAngularVelocity() +
                                         Mul(body->angularAcceleration * dt, rigid.getAngularFactor()));
                // What was gathered acts for one step only; left in place it would be applied
                // again in the next.
                body->force = body->torque = body->acceleration = body->angularAcceleration = zero;
            }
            if (rigid.isActive()) {
                // Dividing keeps the direction for any drag of 0 or more. With drag 100 and dt
                // 0.02 the factor is 1/3, whereas 1 - drag * dt would be -1 and reverse the
                // motion.
                rigid.setLinearVelocity(rigid.getLinearVelocity() *
                                        (1.0f / (1.0f + body->settings.drag * dt)));
                rigid.setAngularVelocity(rigid.getAngularVelocity() *
                                         (1.0f / (1.0f + body->settings.angularDrag * dt)));
            }
        }
        // Taken after forces and drag but before the solver runs, so it holds the speed from
        // before this step's collisions.
        body->preStepVelocity = rigid.getLinearVelocity();
        // Triggers are separate objects that do not move with the rigid body, so they are placed
        // at its current pose before overlaps are tested.
        if (!body->triggers.empty()) {
            impl.MoveFollowers(*body);
        }
    }
    // One step of exactly dt: Bullet's own sub-stepping stays off.
    impl.world->stepSimulation(dt, 0, dt);
    impl.CollectContacts();
}

const std::vector<ContactEvent>& PhysicsSimulation::events() const {
    // The reference is to the live list, which the next Step clears; copy it to keep events
    // longer.
    return m_impl->events;
}

}
