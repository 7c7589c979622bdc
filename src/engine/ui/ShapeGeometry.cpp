/*
 * Builds the outlines of UI shapes as point lists, cuts them to a fill amount, insets them,
 * subtracts one from another and splits them into triangles. ShapeContour makes convex,
 * counter-clockwise outlines, and that order matters later: InsetConvex and SubtractConvex take
 * the right-hand side of each edge as outside. ClipHalfPlane is the shared cutting step behind
 * straight fills and subtraction. An empty list stands for nothing to draw, and the functions
 * accept it as input.
 */
#include "engine/ui/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Segments for a quarter turn of a curve whose radius is `radiusPixels`, so the chord strays at most
/// half a pixel from the arc (the soft edge hides that).
int QuarterSegments(float radiusPixels) {
    if (radiusPixels <= 0.5f) {
        return 1;
    }
    // For a radius of 50 pixels the step is acos(0.99), about 0.1415 rad, and a quarter turn needs
    // 11.1 steps, rounded up to 12.
    const float step = std::acos(std::max(-1.0f, 1.0f - 0.5f / radiusPixels));
    return std::clamp(static_cast<int>(std::ceil(kPi * 0.5f / step)), 2, 32);
}

void AddArc(std::vector<Vector2>& out, Vector2 centre, Vector2 radius, float from, float to, int segments) {
    // Both ends are included, so this adds segments + 1 points and a closed or joined arc repeats
    // a point that the caller has to remove.
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(centre + radius * Vector2(std::cos(a), std::sin(a)));
    }
}

/// Where a ray from `c` in direction `d` leaves a convex polygon around `c`.
Vector2 RayExit(const std::vector<Vector2>& polygon, Vector2 c, Vector2 d) {
    // Solves c + d * t = a + e * u for each edge, where t is the distance along the ray and u the
    // place on the edge. The farthest hit wins; with no hit the result is c itself.
    float best = 0.0f;
    bool found = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i] - c;
        const Vector2 b = polygon[(i + 1) % polygon.size()] - c;
        const Vector2 e = b - a;
        const float denom = d.x * e.y - d.y * e.x;
        // An edge parallel to the ray, or one of no length, has no single crossing point and would
        // divide by almost zero.
        if (std::abs(denom) < 1e-12f) {
            continue;
        }
        const float t = (a.x * e.y - a.y * e.x) / denom;
        const float u = (a.x * d.y - a.y * d.x) / denom;
        // The small slack on u keeps a ray through a corner from slipping between the two edges
        // that meet there.
        if (t >= 0.0f && u >= -1e-4f && u <= 1.0f + 1e-4f && (!found || t > best)) {
            best = t;
            found = true;
        }
    }
    return c + d * best;
}

}

// Returns twice the area, positive for counter-clockwise order: a unit square gives 2 one way
// round and -2 the other.
float SignedArea2(const std::vector<Vector2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

std::vector<Vector2> ShapeContour(ShapeKind kind, const Rect& rect, float cornerRadius, float pixelsPerUnit) {
    std::vector<Vector2> out;
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return out;
    }
    const Vector2 lo = rect.min(), hi = rect.max();
    if (kind == ShapeKind::Circle) {
        const Vector2 radius = rect.size() * 0.5f;
        const int quarter = QuarterSegments(std::max(radius.x, radius.y) * pixelsPerUnit);
        AddArc(out, rect.center(), radius, 0.0f, 2.0f * kPi, quarter * 4);
        // The full turn ends on its starting point, which would otherwise leave an edge of no
        // length.
        out.pop_back();
        return out;
    }
    // Limits the radius to half the shorter side, so a 100 by 20 rectangle asking for 30 gets 10
    // and becomes a pill.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    if (kind == ShapeKind::Rect || r <= 0.0f) {
        return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    }
    const int quarter = QuarterSegments(r * pixelsPerUnit);
    const Vector2 radius(r);
    // The corners run from lower right counter-clockwise; the straight sides are simply the gaps
    // between the end of one arc and the start of the next.
    AddArc(out, {hi.x - r, lo.y + r}, radius, -0.5f * kPi, 0.0f, quarter);
    AddArc(out, {hi.x - r, hi.y - r}, radius, 0.0f, 0.5f * kPi, quarter);
    AddArc(out, {lo.x + r, hi.y - r}, radius, 0.5f * kPi, kPi, quarter);
    AddArc(out, {lo.x + r, lo.y + r}, radius, kPi, 1.5f * kPi, quarter);
    // Arcs that meet (a pill) repeat their shared point.
    std::vector<Vector2> unique;
    for (const Vector2& p : out) {
        if (unique.empty() || glm::distance(unique.back(), p) > 1e-4f) {
            unique.push_back(p);
        }
    }
    // The loop above compares neighbours only, so the last point is checked against the first
    // here.
    while (unique.size() > 1 && glm::distance(unique.front(), unique.back()) <= 1e-4f) {
        unique.pop_back();
    }
    return unique;
}

// Keeps the part of the polygon on the side the normal points away from. The normal need not have
// unit length, since only the signs and the ratio of the distances count.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& polygon, Vector2 point, Vector2 normal) {
    std::vector<Vector2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % n];
        const float da = glm::dot(a - point, normal);
        const float db = glm::dot(b - point, normal);
        if (da <= 0.0f) {
            out.push_back(a);
        }
        // Strict signs on both sides mean a corner lying on the line is added once, by the test
        // above. With da = -1 and db = 3 the cut lies a quarter of the way from a to b.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            out.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    return out;
}

FilledShape ApplyFill(const std::vector<Vector2>& contour, const Rect& rect, const FillSpec& fill) {
    FilledShape shape;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == FillMethod::None || amount >= 1.0f) {
        shape.points = contour;
        return shape;
    }
    if (amount <= 0.0f || contour.size() < 3) {
        return shape;
    }
    switch (fill.method) {
    // Origin 1 fills from the right: at x 0, width 200 and amount 0.25, the cut is at 150 and the
    // part beyond it stays.
    case FillMethod::Horizontal:
        shape.points = fill.origin == 1
                           ? ClipHalfPlane(contour, {rect.x + rect.width * (1.0f - amount), 0.0f}, {-1.0f, 0.0f})
                           : ClipHalfPlane(contour, {rect.x + rect.width * amount, 0.0f}, {1.0f, 0.0f});
        return shape;
    case FillMethod::Vertical:
        shape.points = fill.origin == 1
                           ? ClipHalfPlane(contour, {0.0f, rect.y + rect.height * (1.0f - amount)}, {0.0f, -1.0f})
                           : ClipHalfPlane(contour, {0.0f, rect.y + rect.height * amount}, {0.0f, 1.0f});
        return shape;
    default:
        break;
    }
    // Radial: a wedge around the centre, from the origin's direction, sweeping `amount` of a turn.
    const Vector2 c = rect.center();
    // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped to these.
    const float originAngles[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = originAngles[std::clamp(fill.origin, 0, 3)];
    const float sweep = amount * 2.0f * kPi;
    const float sign = fill.clockwise ? -1.0f : 1.0f;
    // Turns a point into its angle from the start, measured in the sweep direction and wrapped to
    // one positive turn. Starting at the top and going clockwise, a point to the right comes out
    // as a quarter turn.
    auto relative = [&](Vector2 p) {
        float a = (std::atan2(p.y - c.y, p.x - c.x) - start) * sign;
        a = std::fmod(a, 2.0f * kPi);
        return a < 0.0f ? a + 2.0f * kPi : a;
    };
    std::vector<std::pair<float, Vector2>> inside;
    for (const Vector2& p : contour) {
        const float a = relative(p);
        // Points on the two bounding rays are left out because RayExit supplies them, and having
        // both would give duplicates.
        if (a > 1e-5f && a < sweep - 1e-5f) {
            inside.emplace_back(a, p);
        }
    }
    std::sort(inside.begin(), inside.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    const float end = start + sign * sweep;
    // A wedge of more than half a turn is not convex, so the flag tells the user of the shape that
    // its first point is the centre of a fan.
    shape.fromCentre = true;
    shape.points.push_back(c);
    shape.points.push_back(RayExit(contour, c, {std::cos(start), std::sin(start)}));
    for (const auto& entry : inside) {
        shape.points.push_back(entry.second);
    }
    shape.points.push_back(RayExit(contour, c, {std::cos(end), std::sin(end)}));
    if (fill.clockwise) {
        // Keep the fan counter-clockwise, as every other polygon here.
        std::reverse(shape.points.begin() + 1, shape.points.end());
    }
    return shape;
}

// Moves each corner inwards by `distance`, keeping the number and order of points so that the
// result pairs up with the input index by index; a negative distance grows the polygon.
std::vector<Vector2> InsetConvex(const std::vector<Vector2>& polygon, float distance) {
    const std::size_t n = polygon.size();
    std::vector<Vector2> normals(n), out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = polygon[(i + 1) % n] - polygon[i];
        const float len = glm::length(d);
        normals[i] = len > 1e-6f ? Vector2(d.y, -d.x) / len : Vector2(0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 normal = (normals[(i + n - 1) % n] + normals[i]) * 0.5f;
        const float len2 = glm::dot(normal, normal);
        // Dividing by the squared length makes both edges move the full distance: at a square
        // corner the mean normal (0.5, 0.5) becomes (1, 1). The limit of 4 stops sharp corners
        // from shooting far away.
        normal = len2 > 1e-6f ? normal * std::min(1.0f / len2, 4.0f) : Vector2(0.0f);
        out[i] = polygon[i] - normal * distance;
    }
    return out;
}

// Returns a minus b as convex pieces that do not overlap. What remains after the last edge is the
// part inside b and is dropped. A square hole well inside a square gives four pieces.
std::vector<std::vector<Vector2>> SubtractConvex(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    std::vector<std::vector<Vector2>> pieces;
    if (a.size() < 3) {
        return pieces;
    }
    if (b.size() < 3) {
        pieces.push_back(a);
        return pieces;
    }
    // Peel off, edge by edge of b, the part of what is left that lies outside that edge.
    std::vector<Vector2> rest = a;
    for (std::size_t i = 0; i < b.size() && rest.size() >= 3; ++i) {
        const Vector2 p = b[i];
        const Vector2 d = b[(i + 1) % b.size()] - p;
        // An edge of no length has a zero normal, which would make both clips keep everything and
        // return the whole rest as a piece.
        if (glm::dot(d, d) < 1e-12f) {
            continue;
        }
        const Vector2 outward(d.y, -d.x);
        std::vector<Vector2> outside = ClipHalfPlane(rest, p, -outward);
        // Slivers with almost no area, as when the polygons merely share an edge, are not worth a
        // piece.
        if (outside.size() >= 3 && std::abs(SignedArea2(outside)) > 1e-6f) {
            pieces.push_back(std::move(outside));
        }
        rest = ClipHalfPlane(rest, p, outward);
    }
    return pieces;
}

// Each round cuts off every second corner of the ring and passes the others to the next, which
// avoids the long thin triangles of a fan. Five points give (0, 1, 2) and (2, 3, 4), then (0, 2,
// 4): count - 2 triangles, in the winding of the input.
std::vector<std::uint32_t> TriangulateConvex(std::uint32_t count) {
    std::vector<std::uint32_t> triangles;
    if (count < 3) {
        return triangles;
    }
    triangles.reserve((count - 2) * 3);
    std::vector<std::uint32_t> ring(count), next;
    for (std::uint32_t i = 0; i < count; ++i) {
        ring[i] = i;
    }
    while (ring.size() >= 3) {
        next.clear();
        for (std::size_t j = 0; j < ring.size(); j += 2) {
            if (j + 1 < ring.size()) {
                // The wrap lets the last triangle of an even ring close on its first point: with
                // six points it is (4, 5, 0).
                triangles.insert(triangles.end(), {ring[j], ring[j + 1], ring[(j + 2) % ring.size()]});
            }
            next.push_back(ring[j]);
        }
        if (ring.size() == 3) {
            break;
        }
        ring.swap(next);
    }
    return triangles;
}

}
