#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

/// Handles into a PhysicsSimulation. 0 is none (for a joint's connected body: the fixed world).
/// Handles are never reused, so a stale one is simply unknown.
using BodyId = std::uint32_t;
using ShapeId = std::uint32_t;
using JointId = std::uint32_t;

/// A rigid placement in world space (no scale).
struct Pose {
    /// Metres.
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const Pose&) const = default;
};

enum class MotionType {
    /// Never moves by itself; moved only by SetBodyPose.
    Static,
    /// Moved by MoveKinematic; pushes dynamic bodies, is not pushed.
    Kinematic,
    /// Moved by forces, gravity and contacts.
    Dynamic,
};

/// A body's settings. Poses of a body are those of its reference frame (the owning scene object), which
/// need not be its centre of mass.
struct BodySettings {
    MotionType motion = MotionType::Dynamic;
    Pose pose;
    /// Kilograms.
    float mass = 1.0f;
    /// Per second: linear speed is divided by (1 + drag * dt) each step.
    float drag = 0.0f;
    /// Per second, as drag for the angular speed.
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Radians per second.
    float maxAngularVelocity = 7.0f;
    bool continuous = false;
    /// Centre of mass in the reference frame, metres; none = from the shapes.
    std::optional<Vector3> centerOfMass;
};

enum class ShapeType { Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };

struct CollisionMesh {
    /// Metres, in the shape's frame.
    std::vector<Vector3> vertices;
    /// Three per triangle, counter-clockwise seen from the front.
    std::vector<std::uint32_t> indices;
};

struct ShapeSettings {
    ShapeType type = ShapeType::Box;
    /// Placement in the body's reference frame.
    Pose localPose;
    /// Box: half the size along each axis, metres.
    Vector3 halfExtents{0.5f};
    /// Sphere, capsule, cylinder: metres.
    float radius = 0.5f;
    /// Capsule (tips included) and cylinder: full length along `direction`, metres.
    float height = 2.0f;
    /// Axis of capsule and cylinder: 0 x, 1 y, 2 z.
    int direction = 1;
    /// ConvexHull (the hull of the vertices) and TriangleMesh.
    std::shared_ptr<const CollisionMesh> mesh;
    /// Reports overlaps and never pushes.
    bool isTrigger = false;
    PhysicsMaterial material;
    /// 0..31.
    int layer = 0;
    /// Left alone; the owner's way back from a ShapeId.
    void* user = nullptr;
};

struct HingeSettings {
    /// In the owner's reference frame, metres.
    Vector3 anchor{0.0f};
    /// In the owner's reference frame; normalised here.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    JointLimits limits;
    /// False: the two bodies do not collide with each other.
    bool enableCollision = false;
};

struct ConfigurableSettings {
    /// In the owner's reference frame, metres.
    Vector3 anchor{0.0f};
    /// The joint frame's x and (made orthogonal) y axes, in the owner's reference frame.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
    /// x, y, z of the joint frame.
    std::array<ConfigurableJointMotion, 3> linearMotion{
        ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked};
    std::array<ConfigurableJointMotion, 3> angularMotion{
        ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked};
    /// Metres either way from the start, for Limited linear axes.
    float linearLimit = 0.0f;
    /// Degrees, for Limited angular axes: x in [low, high], y and z in [-limit, limit].
    float lowAngularXLimit = 0.0f;
    float highAngularXLimit = 0.0f;
    float angularYLimit = 0.0f;
    float angularZLimit = 0.0f;
    /// Where the owner's anchor should sit relative to its start, in the joint frame, metres.
    Vector3 targetPosition{0.0f};
    std::array<JointDrive, 3> drives{};
    bool enableCollision = false;
};

/// What happened to a pair of shapes during a step, or because a shape went away.
struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    ShapeId a = 0;
    ShapeId b = 0;
    /// Linear velocity of b's body less that of a's body before the step, m/s.
    Vector3 relativeVelocity{0.0f};
    /// A contact point in world space, metres (zero for exits).
    Vector3 point{0.0f};
};

struct SimulationRayHit {
    ShapeId shape = 0;
    /// Metres, world space.
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    /// Metres from the origin.
    float distance = 0.0f;
};

/// The Bullet world behind PhysicsWorld, driven through plain settings and handles, so it runs and is tested
/// without an engine. Every step is one fixed step; the same calls in the same order give the same bits.
class PhysicsSimulation {
public:
    PhysicsSimulation();
    ~PhysicsSimulation();
    PhysicsSimulation(const PhysicsSimulation&) = delete;
    PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;

    /// m/s², default (0, -9.81, 0).
    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    BodyId CreateBody(const BodySettings& settings);
    /// Removes the body with its shapes and joints; returns the trigger exits this ends.
    std::vector<ContactEvent> DestroyBody(BodyId body);
    bool BodyExists(BodyId body) const;

    /// Null (0, logged) when the body is unknown or the shape cannot be built.
    ShapeId AddShape(BodyId body, const ShapeSettings& settings);
    /// Returns the trigger exits this ends.
    std::vector<ContactEvent> RemoveShape(ShapeId shape);
    bool ShapeExists(ShapeId shape) const;
    BodyId shapeBody(ShapeId shape) const;
    void* shapeUser(ShapeId shape) const;
    int shapeLayer(ShapeId shape) const;
    void SetShapeLayer(ShapeId shape, int layer);

    /// The reference frame's pose.
    Pose bodyPose(BodyId body) const;
    /// Teleports: no velocity comes of it.
    void SetBodyPose(BodyId body, const Pose& pose);
    /// Kinematic bodies reach the pose at the end of the next step, pushing what is in the way.
    void MoveKinematic(BodyId body, const Pose& pose);
    MotionType motionType(BodyId body) const;
    /// Kinematic and Dynamic only.
    void SetMotionType(BodyId body, MotionType motion);

    /// At the centre of mass, m/s.
    Vector3 velocity(BodyId body) const;
    void SetVelocity(BodyId body, const Vector3& velocity);
    /// Radians per second, world axes.
    Vector3 angularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const Vector3& angularVelocity);
    /// Velocity of a world point moving with the body, m/s.
    Vector3 pointVelocity(BodyId body, const Vector3& worldPoint) const;
    Vector3 worldCenterOfMass(BodyId body) const;

    void AddForce(BodyId body, const Vector3& force, ForceMode mode);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode);
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& worldPoint, ForceMode mode);

    void SetMass(BodyId body, float mass);
    void SetDrag(BodyId body, float drag, float angularDrag);
    void SetUseGravity(BodyId body, bool useGravity);
    void SetConstraints(BodyId body, RigidbodyConstraints constraints);
    void SetMaxAngularVelocity(BodyId body, float radiansPerSecond);
    void SetContinuous(BodyId body, bool continuous);
    void SetCenterOfMass(BodyId body, std::optional<Vector3> centerOfMass);

    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);

    /// `connected` 0 joins the owner to the fixed world. Both bodies' current poses fix the joint's rest.
    JointId CreateHinge(BodyId owner, BodyId connected, const HingeSettings& settings);
    JointId CreateConfigurable(BodyId owner, BodyId connected, const ConfigurableSettings& settings);
    void SetJointTargetPosition(JointId joint, const Vector3& target);
    void SetJointDrives(JointId joint, const std::array<JointDrive, 3>& drives);
    void DestroyJoint(JointId joint);
    bool JointExists(JointId joint) const;
    /// Hinge angle of the owner relative to the connected body, degrees; 0 for other joints.
    float hingeAngle(JointId joint) const;

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    void SetShapePairIgnored(ShapeId a, ShapeId b, bool ignored);
    bool ShapePairIgnored(ShapeId a, ShapeId b) const;

    /// One step of `dt` seconds; events() then holds what it produced.
    void Step(float dt);
    const std::vector<ContactEvent>& events() const;

    /// The nearest shape on a layer of the mask along the ray; rays starting inside a convex shape do not hit
    /// it.
    std::optional<SimulationRayHit> Raycast(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask = kAllLayers,
                                            bool hitTriggers = true);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
