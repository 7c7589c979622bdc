#pragma once

#include "engine/render/MeshData.h"

#include <epoxy/gl.h>

#include <unordered_map>

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0;
    GLuint buffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

/// Vertex buffers of meshes, uploaded on first use and dropped once their mesh is gone.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GpuMesh* Get(const MeshRef& mesh);
    /// Frees the buffers of meshes nobody holds any more.
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const MeshData> owner;
        GpuMesh gpu;
    };
    static void Free(GpuMesh& gpu);

    std::unordered_map<const MeshData*, Entry> m_entries;
};

}
