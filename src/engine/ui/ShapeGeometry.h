#pragma once

// Outlines of the built-in shapes and the cuts that fill amounts make, as plain polygons.

#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

enum class ShapeKind { Rect, Rounded, Circle };

/// Outline of a shape filling `rect`, counter-clockwise and convex. `cornerRadius` (same units as the
/// rectangle) applies to Rounded and is clamped to half the shorter side; `pixelsPerUnit` sets how finely
/// curves are cut so they look round on screen.
std::vector<Vector2> ShapeContour(ShapeKind kind, const Rect& rect, float cornerRadius, float pixelsPerUnit);

/// The part of a convex polygon where dot(p - point, normal) <= 0.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& polygon, Vector2 point, Vector2 normal);

struct FillSpec {
    FillMethod method = FillMethod::None;
    FillOrigin origin = 0;
    /// 0..1
    float amount = 1.0f;
    /// Radial fills only: sweep clockwise from the origin.
    bool clockwise = true;
};

/// A polygon to draw. With `fromCentre` its first point is the centre of a radial cut and the rest is
/// drawn as a fan around it (the wedge may be concave there); otherwise it is convex.
struct FilledShape {
    std::vector<Vector2> points;
    bool fromCentre = false;
};

/// Cuts a convex contour lying in `rect` down to the filled part.
FilledShape ApplyFill(const std::vector<Vector2>& contour, const Rect& rect, const FillSpec& fill);

/// Twice the signed area; positive when counter-clockwise.
float SignedArea2(const std::vector<Vector2>& polygon);

/// A counter-clockwise convex polygon moved `distance` inwards along its edges' normals (outwards when
/// negative); mitred at the corners, so the sides stay straight and parallel to the original ones.
std::vector<Vector2> InsetConvex(const std::vector<Vector2>& polygon, float distance);

/// The part of convex polygon `a` outside convex polygon `b` (both counter-clockwise), as convex pieces
/// that do not overlap. Empty when `b` covers `a`.
std::vector<std::vector<Vector2>> SubtractConvex(const std::vector<Vector2>& a, const std::vector<Vector2>& b);

/// Splits a convex polygon of `count` points into `count - 2` triangles by cutting off every other corner,
/// round after round: small triangles along the edge and a few large ones inside, where a fan from one
/// corner makes long slivers that a rasteriser walks block by block. Returns point indices, three a triangle.
std::vector<std::uint32_t> TriangulateConvex(std::uint32_t count);

}
