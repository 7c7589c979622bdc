/*
 * Uploads a mesh to GL on first request and hands back the same buffers while that mesh lives.
 * Entries are keyed by the mesh's address and watch its owner without keeping it alive, so an
 * expired owner marks buffers to free, either in Get when the address comes up again or in
 * Collect. Edits to a living mesh after its upload are not picked up.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <vector>

namespace engine::gl {
namespace {

// Interleaved layout of one vertex, read by the attribute pointers in Get: eight floats, with
// normal at byte 12, uv at 24 and a stride of 32.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

}

GlMeshCache::~GlMeshCache() {
    // Deleting GL objects needs their context to be current, so the cache must go before the
    // context does.
    for (auto& entry : m_entries) {
        Free(entry.second.gpu);
    }
}

void GlMeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.buffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    // Zeroed names make a second Free harmless, since GL ignores deletes of 0.
    gpu = {};
}

const GpuMesh* GlMeshCache::Get(const MeshRef& mesh) {
    if (!mesh || mesh->empty()) {
        return nullptr;
    }
    auto it = m_entries.find(mesh.get());
    if (it != m_entries.end()) {
        if (!it->second.owner.expired()) {
            return &it->second.gpu;
        }
        // The address was reused by a new mesh.
        Free(it->second.gpu);
        m_entries.erase(it);
    }
    std::vector<PackedVertex> vertices(mesh->positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& p = mesh->positions[i];
        // Positions set the vertex count; missing normals point up and missing uvs are zero.
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2(0.0f);
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    Entry entry;
    entry.owner = mesh;
    GpuMesh& gpu = entry.gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array records this binding, so it must be bound already for draws to find the
    // indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    return &m_entries.emplace(mesh.get(), std::move(entry)).first->second.gpu;
}

// Pointers that Get returned for meshes now gone are invalid after this.
void GlMeshCache::Collect() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            // erase returns the next entry, which keeps the walk valid.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}
