/*
 * Streams per-copy matrices into one GL buffer and points a mesh's vertex array at them for an
 * instanced draw. Upload comes first, then Draw can be called for several ranges of the same
 * contents.
 */
#include "engine/render/gl/GlInstanceBuffer.h"

#include <cstdint>

namespace engine::gl {

GlInstanceBuffer::~GlInstanceBuffer() {
    glDeleteBuffers(1, &m_buffer);
}

void GlInstanceBuffer::Upload(const std::vector<InstanceData>& instances) {
    if (instances.empty()) {
        return;
    }
    if (!m_buffer) {
        glGenBuffers(1, &m_buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Giving the buffer a new data store lets pending draws finish with the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                 instances.data(), GL_STREAM_DRAW);
}

void GlInstanceBuffer::Draw(const GpuMesh& mesh, std::size_t first, int count, bool normals) {
    if (!m_buffer || count <= 0) {
        return;
    }
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // glDrawElementsInstanced takes no first instance, so the range starts by shifting the
    // attribute pointers by whole records.
    const std::size_t base = first * sizeof(InstanceData);
    // One past the last location used: 10 with normals (3 to 9), 7 without (3 to 6).
    const GLuint last = normals ? kNormalLocation + 3 : kModelLocation + 4;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // An attribute holds at most four floats, so the matrix is fed as one column per location.
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(
            kModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceData, model) + i * sizeof(Vector4)));
    }
    if (normals) {
        for (GLuint i = 0; i < 3; ++i) {
            glVertexAttribPointer(
                kNormalLocation + i, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + i * sizeof(Vector3)));
        }
    }
    for (GLuint location = kModelLocation; location < last; ++location) {
        // A divisor of 1 advances the attribute once per copy instead of once per vertex.
        glVertexAttribDivisor(location, 1);
        glEnableVertexAttribArray(location);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    // The mesh's array object also serves draws of one copy, which read no placement attributes.
    for (GLuint location = kModelLocation; location < last; ++location) {
        glDisableVertexAttribArray(location);
    }
}

} // namespace engine::gl
