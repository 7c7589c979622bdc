#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Triangles in an object's local space, in metres; counter-clockwise faces are front faces.
struct MeshData {
    std::vector<Vector3> positions;
    /// Unit length, one per position.
    std::vector<Vector3> normals;
    /// One per position; may be empty.
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    /// Local bounds, in metres; filled by ComputeBounds.
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    void ComputeBounds();
};
using MeshRef = std::shared_ptr<const MeshData>;

}
