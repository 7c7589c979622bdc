/*
 * Makes the physics components loadable from scene data. One function registers the component
 * types under their names, and the FieldTraits readers turn data nodes into enums, freeze flags
 * and small structs. The enum readers share ReadNamed and the struct readers share ReadFloats;
 * both report problems through the LoadContext and return false on failure. The struct readers
 * work on a copy, so a failed read leaves the field as it was.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CylinderCollider>("CylinderCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<HingeJoint>("HingeJoint");
    registry.Register<ConfigurableJoint>("ConfigurableJoint");
}

namespace {

/// Reads a number or one of the names (whose values are given alongside).
template <class E, std::size_t N>
bool ReadNamed(E& out, const DataNode& node, LoadContext& ctx,
               const std::array<std::pair<std::string_view, E>, N>& names, int lowest, int highest) {
    // Numbers are tried first, then names. `out` is written only on success, so a caller's default
    // survives a bad value.
    if (auto number = node.Number()) {
        const int value = static_cast<int>(*number);
        // Casting back to double catches fractions: 1.5 becomes 1, which no longer equals 1.5, and
        // is refused.
        if (value < lowest || value > highest || static_cast<double>(value) != *number) {
            ctx.Error("expected a whole number from " + std::to_string(lowest) + " to " +
                      std::to_string(highest) + ", found " + node.Dump());
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
    if (auto text = node.String()) {
        for (const auto& [name, value] : names) {
            if (*text == name) {
                out = value;
                return true;
            }
        }
    }
    // Reached by an unknown name and by a node that is neither number nor text. The message lists
    // the accepted names, for example "Locked, Limited, Free".
    std::string known;
    for (const auto& [name, value] : names) {
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    ctx.Error("expected a number or one of " + known + ", found " + node.Dump());
    return false;
}

/// Reads the named numbers of an object into floats; other keys are errors.
bool ReadFloats(const DataNode& node, LoadContext& ctx,
                std::initializer_list<std::pair<std::string_view, float*>> members) {
    if (!node.IsObject()) {
        ctx.Error("expected an object, found " + node.Dump());
        return false;
    }
    bool ok = true;
    // The loop follows the keys present in the data, so a member without a key keeps the value it
    // had.
    for (const std::string& key : node.Keys()) {
        float* target = nullptr;
        for (const auto& [name, member] : members) {
            if (key == name) {
                target = member;
            }
        }
        // Opened before the checks below so that their messages are reported under this key.
        LoadContext::Scope scope(ctx, key);
        if (!target) {
            // An unknown key only warns and does not make the read fail.
            ctx.Warning("unknown key '" + key + "', ignored");
            continue;
        }
        if (auto number = node.Get(key).Number()) {
            *target = static_cast<float>(*number);
        } else {
            ctx.Error("expected a number, found " + node.Get(key).Dump());
            // The loop goes on after a bad value, so one load reports every bad member of the
            // object.
            ok = false;
        }
    }
    return ok;
}

constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

}

bool FieldTraits<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const DataNode& node,
                                             LoadContext& ctx) {
    if (auto number = node.Number()) {
        const auto value = static_cast<std::uint32_t>(*number);
        // Three things are refused: negative numbers, fractions (2.5 truncates to 2 and no longer
        // matches) and bits outside FreezeAll. A sum such as 6, for 2 and 4, passes.
        if (*number < 0 || static_cast<double>(value) != *number ||
            (value & ~static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll)) != 0) {
            ctx.Error("expected freeze flags (a sum of 2, 4, 8, 16, 32, 64), found " + node.Dump());
            return false;
        }
        out = static_cast<RigidbodyConstraints>(value);
        return true;
    }
    if (!node.IsArray()) {
        ctx.Error("expected freeze flags as a number or an array of names, found " + node.Dump());
        return false;
    }
    // Names are combined by OR, so overlapping or repeated ones do no harm, and an empty array
    // gives None.
    RigidbodyConstraints flags = RigidbodyConstraints::None;
    bool ok = true;
    for (std::size_t i = 0; i < node.Size(); ++i) {
        LoadContext::Scope scope(ctx, i);
        RigidbodyConstraints one = RigidbodyConstraints::None;
        // The IsString test comes first, so ReadNamed's number branch is not used here and its 0
        // to 0 range has no effect.
        if (node.At(i).IsString() && ReadNamed(one, node.At(i), ctx, kConstraintNames, 0, 0)) {
            flags |= one;
        } else {
            // ReadNamed has already reported an unknown name; only entries that are not text still
            // need a message.
            if (!node.At(i).IsString()) {
                ctx.Error("expected a flag name, found " + node.At(i).Dump());
            }
            ok = false;
        }
    }
    // Unlike the other readers, this stores the flags that could be read even when an entry
    // failed. The result still says false.
    out = flags;
    return ok;
}

bool FieldTraits<ConfigurableJointMotion>::Read(ConfigurableJointMotion& out, const DataNode& node,
                                                LoadContext& ctx) {
    constexpr std::array<std::pair<std::string_view, ConfigurableJointMotion>, 3> names{{
        {"Locked", ConfigurableJointMotion::Locked},
        {"Limited", ConfigurableJointMotion::Limited},
        {"Free", ConfigurableJointMotion::Free},
    }};
    // A number is cast straight to the enum, so the range must match the enum's values when a mode
    // is added.
    return ReadNamed(out, node, ctx, names, 0, 2);
}

bool FieldTraits<CollisionDetectionMode>::Read(CollisionDetectionMode& out, const DataNode& node,
                                               LoadContext& ctx) {
    constexpr std::array<std::pair<std::string_view, CollisionDetectionMode>, 4> names{{
        {"Discrete", CollisionDetectionMode::Discrete},
        {"Continuous", CollisionDetectionMode::Continuous},
        {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
        {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative},
    }};
    // Modes may be given as 0 to 3 or by name; a new mode needs both a table entry and a wider
    // range.
    return ReadNamed(out, node, ctx, names, 0, 3);
}

bool FieldTraits<PhysicsMaterial>::Read(PhysicsMaterial& out, const DataNode& node, LoadContext& ctx) {
    // Starting from the current value lets data set one member alone: with only "friction" given,
    // bounciness keeps its value.
    PhysicsMaterial read = out;
    const bool ok = ReadFloats(node, ctx, {{"friction", &read.friction}, {"bounciness", &read.bounciness}});
    if (ok) {
        out = read;
    }
    return ok;
}

bool FieldTraits<JointLimits>::Read(JointLimits& out, const DataNode& node, LoadContext& ctx) {
    JointLimits read = out;
    const bool ok = ReadFloats(node, ctx, {{"min", &read.min}, {"max", &read.max}});
    // Both members are stored or neither: a valid "min" beside a "max" that is text leaves the old
    // limits whole.
    if (ok) {
        out = read;
    }
    return ok;
}

bool FieldTraits<JointDrive>::Read(JointDrive& out, const DataNode& node, LoadContext& ctx) {
    // A drive given only a spring keeps the damper it already had.
    JointDrive read = out;
    const bool ok = ReadFloats(
        node, ctx, {{"positionSpring", &read.positionSpring}, {"positionDamper", &read.positionDamper}});
    if (ok) {
        out = read;
    }
    return ok;
}

}
