#pragma once

// Plain types shared by the physics components and the simulation behind them.

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine {

/// How AddForce and AddTorque treat their vector.
enum class ForceMode {
    /// Newtons (or newton-metres), spread over the next physics step; depends on mass.
    Force,
    /// Metres per second squared over the next step; ignores mass.
    Acceleration,
    /// Newton-seconds, applied at once; depends on mass.
    Impulse,
    /// Metres per second (radians per second for torques), applied at once; ignores mass.
    VelocityChange,
};

/// Freeze flags of a rigid body, per world axis. The values match the usual editor numbering so that
/// a scene may give them as one number.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasFlags(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

/// When a body checks its path between steps, so that a fast one does not pass through thin ground.
enum class CollisionDetectionMode {
    Discrete = 0,
    /// Any value from here on sweeps the body's motion each step.
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

/// Surface of a collider. Two touching colliders use the average of their values.
struct PhysicsMaterial {
    /// Coulomb friction coefficient, 0 = ice.
    float friction = 0.6f;
    /// Restitution, 0 = no bounce, 1 = full bounce.
    float bounciness = 0.0f;
};

/// Freedom of one axis of a configurable joint.
enum class ConfigurableJointMotion {
    Locked = 0,
    Limited = 1,
    Free = 2,
};

/// Angle range of a hinge, in degrees, of the owner's rotation about the axis relative to the connected body.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

/// A spring pulling one linear axis of a configurable joint towards the target position.
struct JointDrive {
    /// Newtons per metre of distance from the target; 0 = no spring.
    float positionSpring = 0.0f;
    /// Newton-seconds per metre of relative speed.
    float positionDamper = 0.0f;
};

/// Bit of a layer in a layer mask; layers outside 0..31 give no bit.
constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (std::uint32_t{1} << layer) : 0u;
}

/// A mask that takes every layer.
constexpr std::uint32_t kAllLayers = 0xffffffffu;

// How scene files write these types.

/// A number, or an array of flag names: ["FreezePositionZ", "FreezeRotationX"].
template <> struct FieldTraits<RigidbodyConstraints> {
    static bool Read(RigidbodyConstraints& out, const DataNode& node, LoadContext& ctx);
    static void Copy(RigidbodyConstraints& dst, const RigidbodyConstraints& src, const CopyMap&) {
        dst = src;
    }
};

/// A number 0..2 or "Locked", "Limited", "Free".
template <> struct FieldTraits<ConfigurableJointMotion> {
    static bool Read(ConfigurableJointMotion& out, const DataNode& node, LoadContext& ctx);
    static void Copy(ConfigurableJointMotion& dst, const ConfigurableJointMotion& src, const CopyMap&) {
        dst = src;
    }
};

/// A number 0..3 or "Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative".
template <> struct FieldTraits<CollisionDetectionMode> {
    static bool Read(CollisionDetectionMode& out, const DataNode& node, LoadContext& ctx);
    static void Copy(CollisionDetectionMode& dst, const CollisionDetectionMode& src, const CopyMap&) {
        dst = src;
    }
};

/// {"friction": 0.6, "bounciness": 0}; keys left out keep their defaults.
template <> struct FieldTraits<PhysicsMaterial> {
    static bool Read(PhysicsMaterial& out, const DataNode& node, LoadContext& ctx);
    static void Copy(PhysicsMaterial& dst, const PhysicsMaterial& src, const CopyMap&) { dst = src; }
};

/// {"min": -30, "max": 30}, degrees.
template <> struct FieldTraits<JointLimits> {
    static bool Read(JointLimits& out, const DataNode& node, LoadContext& ctx);
    static void Copy(JointLimits& dst, const JointLimits& src, const CopyMap&) { dst = src; }
};

/// {"positionSpring": 200, "positionDamper": 20}.
template <> struct FieldTraits<JointDrive> {
    static bool Read(JointDrive& out, const DataNode& node, LoadContext& ctx);
    static void Copy(JointDrive& dst, const JointDrive& src, const CopyMap&) { dst = src; }
};

}
