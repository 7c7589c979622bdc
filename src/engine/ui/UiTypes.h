#pragma once

// Plain types shared by the UI toolkit: rectangles, 2D placements and the enumerations that scene
// files name by text ("MiddleCenter", "Bold", "Horizontal").

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

#include <array>
#include <cmath>
#include <string_view>

namespace engine::ui {

/// An axis-aligned rectangle; `x`, `y` is the lower-left corner, y up (canvas units unless a name says px).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

/// 2D affine placement as a 3x3 matrix acting on (x, y, 1).
using Affine2 = glm::mat3;

inline Vector2 Apply(const Affine2& m, Vector2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
inline Affine2 Translation(Vector2 t) {
    Affine2 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
inline Affine2 Scaling(Vector2 s) {
    Affine2 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
/// Counter-clockwise rotation by `radians` (y up).
inline Affine2 Rotation(float radians) {
    Affine2 m(1.0f);
    const float c = std::cos(radians), s = std::sin(radians);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}
/// True when the placement has no rotation or skew, so edges stay on pixel rows and columns.
inline bool IsAxisAligned(const Affine2& m) {
    return std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
}
/// Bounding box of a local rectangle under a placement.
Rect TransformBounds(const Affine2& m, const Rect& r);
/// The overlap of two rectangles; zero-sized when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

/// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold };
/// How an image is filled: whole, or cut to `fillAmount` along a direction or round its centre.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Where a fill starts: for Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
/// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
using FillOrigin = int;
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
/// How a control shows its state: not at all, or by tinting (and scaling) its graphic.
enum class Transition { None, ColorTint };

/// Horizontal part of an anchor: 0 left, 1 centre, 2 right; vertical: 0 upper, 1 middle, 2 lower.
inline int AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int AnchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }

/// The text names of an enumeration, by value.
template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft", "LowerCenter", "LowerRight"};
};
template <>
struct EnumNames<FontStyle> {
    static constexpr std::array<std::string_view, 2> names{"Normal", "Bold"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 4> names{"None", "Horizontal", "Vertical", "Radial360"};
};
template <>
struct EnumNames<Transition> {
    static constexpr std::array<std::string_view, 2> names{"None", "ColorTint"};
};
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                           "TopToBottom"};
};

/// Reads an enumeration from its name ("MiddleCenter") or its index.
bool ReadEnumByName(int& out, const DataNode& node, LoadContext& ctx, const std::string_view* names,
                    std::size_t count);

}

namespace engine::ui {

/// Field reading for named enumerations: the name or the index.
template <class E>
struct NamedEnumTraits {
    static bool Read(E& out, const DataNode& node, LoadContext& ctx) {
        int value = static_cast<int>(out);
        const auto& names = EnumNames<E>::names;
        if (!ReadEnumByName(value, node, ctx, names.data(), names.size())) {
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
    static void Copy(E& dst, const E& src, const CopyMap&) { dst = src; }
};

}

namespace engine {

template <>
struct FieldTraits<ui::TextAnchor> : ui::NamedEnumTraits<ui::TextAnchor> {};
template <>
struct FieldTraits<ui::FontStyle> : ui::NamedEnumTraits<ui::FontStyle> {};
template <>
struct FieldTraits<ui::FillMethod> : ui::NamedEnumTraits<ui::FillMethod> {};
template <>
struct FieldTraits<ui::SliderDirection> : ui::NamedEnumTraits<ui::SliderDirection> {};
template <>
struct FieldTraits<ui::Transition> : ui::NamedEnumTraits<ui::Transition> {};

}
