/*
 * Connects the render enumerations to the field reading of scene files. Each one has a table of
 * names whose positions are its values, and a FieldTraits specialisation that inherits Read and
 * Copy from RenderEnumTraits. Read passes the table to ReadRenderEnum, which works on plain
 * integers and so is shared by all of them, and casts the index back.
 */
#pragma once

// Scene files name the render enumerations by text ("SolidColor", "MiddleCenter"); an index works too.

#include "engine/core/FieldTraits.h"
#include "engine/render/Font.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <string_view>

namespace engine {

// The order matters: Read casts a position in the name table straight to the enumeration, so a new
// value needs its name at the same place in the table.
enum class MeshShape { Box, Sphere, Cylinder, Capsule, Track, Model };
enum class ParticleShape { Cone, Sphere, Box };
enum class SimulationSpace { Local, World };

// Declared without a body, so using RenderEnumTraits with an enumeration that has no table fails
// to compile.
template <class E>
struct RenderEnumNames;
template <>
struct RenderEnumNames<CameraClear> {
    static constexpr std::array<std::string_view, 3> names{"Skybox", "SolidColor", "Depth"};
};
template <>
struct RenderEnumNames<LightType> {
    static constexpr std::array<std::string_view, 2> names{"Directional", "Point"};
};
template <>
struct RenderEnumNames<MeshShape> {
    static constexpr std::array<std::string_view, 6> names{"Box", "Sphere", "Cylinder", "Capsule", "Track", "Model"};
};
template <>
struct RenderEnumNames<ParticleShape> {
    // The same word can have another index elsewhere: "Box" is 2 here but 0 in MeshShape.
    static constexpr std::array<std::string_view, 3> names{"Cone", "Sphere", "Box"};
};
template <>
struct RenderEnumNames<SimulationSpace> {
    static constexpr std::array<std::string_view, 2> names{"Local", "World"};
};
template <>
struct RenderEnumNames<TextAnchor> {
    // Runs row by row from the top, so "MiddleCenter" is index 4.
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter", "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter", "LowerRight"};
};
template <>
struct RenderEnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};
template <>
struct RenderEnumNames<FontStyle> {
    static constexpr std::array<std::string_view, 2> names{"Normal", "Bold"};
};

/// Reads a name from `names` or an index below `count`; a clear error otherwise.
bool ReadRenderEnum(int& out, const DataNode& node, LoadContext& ctx, const std::string_view* names,
                    std::size_t count);

template <class E>
struct RenderEnumTraits {
    static bool Read(E& out, const DataNode& node, LoadContext& ctx) {
        // Works on a copy, so a value that cannot be read leaves the field as it was.
        int value = static_cast<int>(out);
        const auto& names = RenderEnumNames<E>::names;
        if (!ReadRenderEnum(value, node, ctx, names.data(), names.size())) {
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
    static void Copy(E& dst, const E& src, const CopyMap&) { dst = src; }
};

// Each enumeration that appears as a component field needs a line like this as well as its name
// table.
template <>
struct FieldTraits<CameraClear> : RenderEnumTraits<CameraClear> {};
template <>
struct FieldTraits<LightType> : RenderEnumTraits<LightType> {};
template <>
struct FieldTraits<MeshShape> : RenderEnumTraits<MeshShape> {};
template <>
struct FieldTraits<ParticleShape> : RenderEnumTraits<ParticleShape> {};
template <>
struct FieldTraits<SimulationSpace> : RenderEnumTraits<SimulationSpace> {};
template <>
struct FieldTraits<TextAnchor> : RenderEnumTraits<TextAnchor> {};
template <>
struct FieldTraits<TextAlignment> : RenderEnumTraits<TextAlignment> {};
template <>
struct FieldTraits<FontStyle> : RenderEnumTraits<FontStyle> {};

}
