#include "engine/render/gl/GlTransparentPass.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::gl {

GlTransparentPass::~GlTransparentPass() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
}

bool GlTransparentPass::Init(bool es) {
    if (!m_program.Build(kQuadShader, es)) {
        return false;
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void GlTransparentPass::EnsureIndices(std::size_t quads) {
    if (quads <= m_indexQuads) {
        return;
    }
    m_indexQuads = std::max<std::size_t>(quads, m_indexQuads * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(m_indexQuads * 6);
    for (std::uint32_t q = 0; q < m_indexQuads; ++q) {
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(q * 4 + i);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlTransparentPass::AddParticles(const ParticleItem& item, const GlFrameData& frame, GlTextureCache& textures) {
    if (item.particles.empty() || !item.transform) {
        return;
    }
    const Matrix4 toWorld = item.worldSpace ? Matrix4(1.0f) : item.transform->localToWorldMatrix();
    const float scale = item.worldSpace ? 1.0f : item.transform->lossyScale().x;
    Batch batch;
    batch.texture = item.texture ? textures.Get(item.texture, true) : textures.spot();
    batch.additive = item.additive;
    batch.sortingOrder = item.sortingOrder;
    batch.firstQuad = m_vertices.size() / 4;
    batch.distance = glm::dot(Vector3(toWorld[3]) - frame.view.position, frame.view.forward);

    // Back to front within the system, for blended particles.
    std::vector<std::pair<float, const Particle*>> sorted;
    sorted.reserve(item.particles.size());
    for (const Particle& p : item.particles) {
        const Vector3 world = Vector3(toWorld * Vector4(p.position, 1.0f));
        sorted.emplace_back(glm::dot(world - frame.view.position, frame.view.forward), &p);
    }
    if (!item.additive) {
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    for (const auto& entry : sorted) {
        const Particle& p = *entry.second;
        const Vector3 centre = Vector3(toWorld * Vector4(p.position, 1.0f));
        const float half = p.size * scale * 0.5f;
        const float angle = glm::radians(p.rotation);
        const float c = std::cos(angle) * half, s = std::sin(angle) * half;
        const Vector3 right = frame.view.right * c + frame.view.up * s;
        const Vector3 up = frame.view.up * c - frame.view.right * s;
        m_vertices.push_back({centre - right - up, {0.0f, 0.0f}, p.color});
        m_vertices.push_back({centre + right - up, {1.0f, 0.0f}, p.color});
        m_vertices.push_back({centre + right + up, {1.0f, 1.0f}, p.color});
        m_vertices.push_back({centre - right + up, {0.0f, 1.0f}, p.color});
    }
    batch.quadCount = m_vertices.size() / 4 - batch.firstQuad;
    m_batches.push_back(batch);
}

void GlTransparentPass::AddQuads(const WorldQuadItem& item, const GlFrameData& frame, GlTextureCache& textures) {
    if (item.vertices.size() < 4 || !item.transform) {
        return;
    }
    const Matrix4 toWorld = item.transform->localToWorldMatrix();
    Batch batch;
    batch.texture = textures.Get(item.image, true);
    batch.sortingOrder = item.sortingOrder;
    batch.firstQuad = m_vertices.size() / 4;
    batch.distance = glm::dot(Vector3(toWorld[3]) - frame.view.position, frame.view.forward);
    const std::size_t usable = item.vertices.size() / 4 * 4;
    for (std::size_t i = 0; i < usable; ++i) {
        const QuadVertex& v = item.vertices[i];
        m_vertices.push_back({Vector3(toWorld * Vector4(v.position, 1.0f)), v.uv, v.color * item.tint});
    }
    batch.quadCount = usable / 4;
    m_batches.push_back(batch);
}

void GlTransparentPass::Draw(const RenderScene& scene, const GlFrameData& frame, GlTextureCache& textures,
                             RenderStats& stats) {
    m_vertices.clear();
    m_batches.clear();
    for (const ParticleItem* item : scene.particles()) {
        AddParticles(*item, frame, textures);
    }
    for (const WorldQuadItem* item : scene.quads()) {
        AddQuads(*item, frame, textures);
    }
    if (m_vertices.empty()) {
        return;
    }
    m_order.resize(m_batches.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        const Batch &x = m_batches[a], &y = m_batches[b];
        if (x.sortingOrder != y.sortingOrder) {
            return x.sortingOrder < y.sortingOrder;
        }
        return x.distance > y.distance;
    });

    EnsureIndices(m_vertices.size() / 4);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    m_program.Use();
    ApplyOutputUniforms(m_program, frame);
    m_program.Set("u_viewProj", frame.view.viewProjection);
    m_program.Set("u_cameraPos", frame.view.position);
    m_program.Set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (std::size_t index : m_order) {
        const Batch& b = m_batches[index];
        if (b.quadCount == 0) {
            continue;
        }
        if (b.additive) {
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        m_program.Set("u_additive", b.additive ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.quadCount * 2);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}
