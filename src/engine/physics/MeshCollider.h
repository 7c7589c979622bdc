#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A shape from triangles: their convex hull when `convex`, else the triangles themselves. A collider of
/// triangles on a moving body collides as its hull (logged), so tracks and ramps are static.
class MeshCollider : public Collider {
public:
    bool convex = false;
    /// Object-space positions, metres before scale.
    std::vector<Vector3> vertices;
    /// Three indices into `vertices` per triangle, counter-clockwise seen from the front.
    std::vector<int> triangles;

    static void Describe(TypeBuilder<MeshCollider>& type);
    /// Replaces the mesh; takes effect before the next step.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    bool BuildShape(ShapeSettings& out) const override;
};

}
