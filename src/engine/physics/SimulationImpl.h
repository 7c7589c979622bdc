#pragma once

// The Bullet side of PhysicsSimulation. Private to engine_physics: no public header may include this file.

#include "engine/physics/PhysicsSimulation.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace engine::sim {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const Pose& p) {
    return IsFinite(p.position) && std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) &&
           std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) && glm::length(p.rotation) > 1e-6f;
}

inline Pose Normalised(Pose pose) {
    pose.rotation = glm::normalize(pose.rotation);
    return pose;
}

inline btVector3 Mul(const btVector3& a, const btVector3& b) {
    return {a.x() * b.x(), a.y() * b.y(), a.z() * b.z()};
}

/// Separation below which two solid shapes count as touching, metres (contacts form a little before they
/// meet).
constexpr float kContactOffset = 0.01f;
/// Margin of convex hulls; Bullet adds it outside the hull, metres.
constexpr float kHullMargin = 0.01f;
/// Bullet's box and cylinder margin, metres; smaller shapes get a smaller one.
constexpr float kDefaultMargin = 0.04f;
/// Smallest size of a shape along any axis, metres.
constexpr float kMinExtent = 1e-3f;

struct BodyRec;
struct ShapeRec;
struct JointRec;

/// What a Bullet collision object stands for; set as its user pointer.
struct ObjectInfo {
    BodyRec* body = nullptr;
    /// The one shape of an object of its own (static shapes, triggers on moving bodies); null for a body's
    /// compound.
    ShapeRec* single = nullptr;
    std::uint32_t layerBits = 0;
    bool trigger = false;
};

struct ShapeRec {
    ShapeId id = 0;
    BodyRec* body = nullptr;
    PhysicsSimulation::Impl* sim = nullptr;
    ShapeSettings settings;
    btTransform local = btTransform::getIdentity();
    /// Volume used to share the body's mass among its shapes, m³.
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape;
    // Triangle meshes keep their data here; Bullet only points at it.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
    /// Static shapes and triggers of moving bodies are objects of their own.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    /// Index in the body's compound, for solid shapes of moving bodies.
    int childIndex = -1;
};

struct BodyRec {
    BodyId id = 0;
    BodySettings settings;
    /// Static bodies only: the reference pose.
    Pose staticPose;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    ObjectInfo info;
    /// Reference frame to centre-of-mass frame.
    btTransform com = btTransform::getIdentity();
    /// Principal moments per kilogram, kg·m²/kg.
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};
    std::vector<std::unique_ptr<ShapeRec>> shapes;
    /// Solid shapes of a moving body, in compound order.
    std::vector<ShapeRec*> solids;
    std::vector<ShapeRec*> triggers;
    std::vector<JointRec*> joints;
    bool shapesDirty = true;
    bool motionDirty = true;
    bool inWorld = false;
    // Force and Acceleration modes gather here and act over the next step.
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    btVector3 acceleration{0, 0, 0};
    btVector3 angularAcceleration{0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};

    bool isStatic() const { return settings.motion == MotionType::Static; }
    bool isDynamic() const { return settings.motion == MotionType::Dynamic; }
};

struct JointRec {
    enum class Kind { Hinge, Configurable };
    JointId id = 0;
    Kind kind = Kind::Hinge;
    BodyRec* owner = nullptr;
    /// Null: the fixed world.
    BodyRec* connected = nullptr;
    HingeSettings hinge;
    ConfigurableSettings configurable;
    /// Joint frame in the owner's reference frame, and in the connected body's (or the world's).
    btTransform ownerFrame = btTransform::getIdentity();
    btTransform connectedFrame = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;
};

/// Two shapes touching after a step; a < b.
struct PairContact {
    std::uint64_t key = 0;
    ShapeRec* a = nullptr;
    ShapeRec* b = nullptr;
    bool trigger = false;
    float distance = 0.0f;
    btVector3 point{0, 0, 0};
};

inline std::uint64_t PairKey(ShapeId a, ShapeId b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (std::uint64_t{a} << 32) | b;
}

/// Sets Bullet's process-wide hooks (child-pair filter, contact materials); they find their world through the
/// shapes' user pointers, so any number of simulations can share them.
void InstallGlobalCallbacks();

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsSimulation::Impl& sim) : m_sim(sim) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    PhysicsSimulation::Impl& m_sim;
};

}

namespace engine {

struct PhysicsSimulation::Impl {
    Impl();
    ~Impl();

    sim::BodyRec* FindBody(BodyId id) const;
    sim::ShapeRec* FindShape(ShapeId id) const;
    sim::JointRec* FindJoint(JointId id) const;

    /// World transform of a body's reference frame.
    btTransform ReferenceTransform(const sim::BodyRec& body) const;
    void MoveFollowers(sim::BodyRec& body);

    // Shapes (SimulationShapes.cpp).
    bool BuildShape(sim::ShapeRec& shape);
    void AddOwnObject(sim::ShapeRec& shape);
    void RemoveOwnObject(sim::ShapeRec& shape);
    void FlushBody(sim::BodyRec& body);
    void ApplyMotion(sim::BodyRec& body);
    void ApplyFactors(sim::BodyRec& body);
    void UpdateLayerBits(sim::BodyRec& body);
    /// Rebuilds every body and joint whose settings changed.
    void Flush();

    // Joints (SimulationJoints.cpp).
    sim::JointRec* NewJoint(BodyId owner, BodyId connected, const btTransform& ownerFrame);
    void BuildJoint(sim::JointRec& joint);
    void DropConstraint(sim::JointRec& joint);
    void RemoveJoint(sim::JointRec& joint);

    // Filtering and contacts (SimulationContacts.cpp).
    bool ShapesCollide(const sim::ShapeRec& a, const sim::ShapeRec& b) const;
    bool ObjectsCollide(const sim::ObjectInfo& a, const sim::ObjectInfo& b) const;
    /// Drops the object's broadphase pairs and finds them again, so a changed filter takes effect.
    void Refresh(btCollisionObject& object);
    void RefreshBody(sim::BodyRec& body);
    void CollectContacts();
    /// Forgets the shape's contacts; returns the trigger exits.
    std::vector<ContactEvent> EndContacts(ShapeId shape);

    static void PostTick(btDynamicsWorld* world, btScalar timeStep);

    // Bullet, in construction order.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    sim::PairFilter filter{*this};

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t nextId = 1;
    /// In ascending id order, which is the order every loop follows.
    std::vector<std::unique_ptr<sim::BodyRec>> bodies;
    /// The kinematic and dynamic ones among them, in the same order: what every step visits.
    std::vector<sim::BodyRec*> moving;
    std::vector<std::unique_ptr<sim::JointRec>> joints;
    std::unordered_map<ShapeId, sim::ShapeRec*> shapes;
    /// Bit j of entry i: layers i and j collide.
    std::array<std::uint32_t, 32> layerCollide{};
    std::set<std::uint64_t> ignoredPairs;
    /// Sorted by key.
    std::vector<sim::PairContact> contacts;
    std::vector<ContactEvent> events;
};

}
