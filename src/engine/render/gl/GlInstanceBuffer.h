#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>
#include <vector>

namespace engine::gl {

/// Where one copy of a mesh goes in an instanced draw: its model matrix and the matrix for its normals.
struct InstanceData {
    Matrix4 model{1.0f};
    glm::mat3 normal{1.0f};
};

/// Placements of repeated meshes for instanced draws: each software-rasterised draw costs its own set-up,
/// so forty crates in one draw cost far less than forty draws. Shaders read the placement from attribute
/// locations 3-6 (model matrix columns) and 7-9 (normal matrix columns).
class GlInstanceBuffer {
public:
    static constexpr GLuint kModelLocation = 3;
    static constexpr GLuint kNormalLocation = 7;

    GlInstanceBuffer() = default;
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    /// Replaces the contents for the draws that follow; draws already issued keep what they read.
    void Upload(const std::vector<InstanceData>& instances);
    /// Draws `count` copies of `mesh` placed by the uploaded instances from `first` on; `normals` also feeds
    /// the normal matrices.
    void Draw(const GpuMesh& mesh, std::size_t first, int count, bool normals);

private:
    GLuint m_buffer = 0;
};

} // namespace engine::gl
