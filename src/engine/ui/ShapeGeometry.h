#pragma once

// Outlines of the built-in shapes and the cuts that fill amounts make, as plain polygons.

#include "engine/ui/UiTypes.h"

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

}
