#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Ear clipping of a simple polygon (no self-crossings) in the plane.
class PolygonTriangulator {
public:
    /// Triangles as index triples into `polygon`, counter-clockwise whatever the polygon's own winding.
    static std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& polygon);
    /// Twice the signed area; positive for counter-clockwise polygons.
    static float SignedArea2(const std::vector<Vector2>& polygon);
};

}
