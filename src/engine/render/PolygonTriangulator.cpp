/*
 * Cuts a polygon into triangles by walking a ring of vertex indices, emitting each convex corner
 * whose triangle holds no other vertex and removing its tip. Cross gives both the turn at a corner
 * and the containment test, and SignedArea2 gives the winding.
 */
#include "engine/render/PolygonTriangulator.h"

#include <algorithm>
#include <numeric>

namespace engine {
namespace {

float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a counter-clockwise triangle; points on an edge count as inside.
bool Inside(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}

// The shoelace sum: a counter-clockwise unit square gives 2.
float PolygonTriangulator::SignedArea2(const std::vector<Vector2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<std::uint32_t> PolygonTriangulator::Triangulate(const std::vector<Vector2>& polygon) {
    std::vector<std::uint32_t> out;
    if (polygon.size() < 3) {
        return out;
    }
    std::vector<std::uint32_t> ring(polygon.size());
    std::iota(ring.begin(), ring.end(), 0u);
    // The ear test needs counter-clockwise order. Only the indices are reversed, so they still
    // refer to the caller's points.
    if (SignedArea2(polygon) < 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }
    std::size_t guard = 0;
    std::size_t i = 0;
    // Two full rounds without an ear end the loop, which could otherwise run forever.
    while (ring.size() > 3 && guard < ring.size() * 2) {
        const std::size_t n = ring.size();
        const std::uint32_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        const Vector2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
        bool ear = Cross(a, b, c) > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const std::uint32_t ip = ring[k];
            // Points that coincide with a corner are skipped too, as Inside would count them and
            // block the ear.
            if (ip != ia && ip != ib && ip != ic && polygon[ip] != a && polygon[ip] != b && polygon[ip] != c &&
                Inside(polygon[ip], a, b, c)) {
                ear = false;
            }
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
        } else {
            ++i;
            ++guard;
        }
        // Removing the last entry leaves i one past the end, so it wraps to 0.
        i %= ring.size();
    }
    if (ring.size() == 3) {
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    } else {
        // A degenerate remainder (collinear runs): fan it so the cap still closes.
        for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
            out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
        }
    }
    return out;
}

}
