/*
 * Turns particle systems and world quads into one shared vertex array, then draws it as sorted,
 * blended batches. Each item adds whole quads of four vertices and a Batch recording its range,
 * texture and blend mode. Draw orders the batches through an index list, uploads the vertices once
 * and issues one call per batch, choosing among four shader variants. Init must succeed before
 * Draw, since it creates the vertex array and buffers. The vectors are members so that their
 * storage is reused from frame to frame.
 */
#include "engine/render/gl/GlTransparentPass.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::gl {
namespace {

// Variant keys: bits 0-2 the output bits (OutputKey), bit 3 additive, bit 4 the default spot.
constexpr std::uint32_t kAdditive = 1u << 3;
constexpr std::uint32_t kSpot = 1u << 4;

// Expands a variant key into preprocessor lines: key 9 is output bits 1 plus kAdditive, giving
// ADDITIVE 1 and SPOT 0.
std::string QuadDefines(std::uint32_t key) {
    return OutputDefines(key & 7u) + "#define ADDITIVE " + std::to_string((key & kAdditive) ? 1 : 0) +
           "\n#define SPOT " + std::to_string((key & kSpot) ? 1 : 0) + "\n";
}

} // namespace

GlTransparentPass::GlTransparentPass() : m_programs(kQuadShader, QuadDefines) {}

GlTransparentPass::~GlTransparentPass() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
}

bool GlTransparentPass::Init(bool es) {
    m_programs.SetEs(es);
    // Two trial keys, 11 and 16, exercise both values of ADDITIVE and of SPOT without building
    // every combination. On failure no buffers exist yet, and the destructor's deletes of name 0
    // are ignored by GL.
    if (!m_programs.Compiles(1u | (1u << 1) | kAdditive) || !m_programs.Compiles(kSpot)) {
        return false;
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The vertex array remembers the index buffer, while the attribute pointers below capture the
    // vertex buffer bound at that moment. Both must therefore be bound before the attributes are
    // described.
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
    // The index pattern is the same for any content, so the buffer is rebuilt only to grow, at
    // least doubling: from 100 quads, a request for 120 makes 200 and one for 500 makes 500.
    m_indexQuads = std::max<std::size_t>(quads, m_indexQuads * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(m_indexQuads * 6);
    for (std::uint32_t q = 0; q < m_indexQuads; ++q) {
        // Corners run round the quad, split along the 0-2 diagonal; quad 5 becomes 20, 21, 22 and
        // 20, 22, 23.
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
    // Billboards take a single scale, from the X axis, so uneven scaling moves the particles'
    // positions but does not stretch their quads.
    const float scale = item.worldSpace ? 1.0f : item.transform->lossyScale().x;
    Batch batch;
    batch.spot = !item.texture;
    batch.texture = batch.spot ? textures.white() : textures.Get(item.texture, true);
    batch.additive = item.additive;
    batch.sortingOrder = item.sortingOrder;
    // Valid only while every item appends a multiple of four vertices.
    batch.firstQuad = m_vertices.size() / 4;
    batch.distance = glm::dot(Vector3(toWorld[3]) - frame.view.position, frame.view.forward);

    // Back to front within the system, for blended particles; added light needs no order.
    m_sorted.clear();
    for (std::size_t i = 0; i < item.particles.size(); ++i) {
        const Vector3 world = Vector3(toWorld * Vector4(item.particles[i].position, 1.0f));
        // Depth is measured along the view direction, not as straight-line distance; the index
        // leads back to the particle after sorting.
        m_sorted.emplace_back(glm::dot(world - frame.view.position, frame.view.forward),
                              static_cast<std::uint32_t>(i));
    }
    if (!item.additive) {
        std::sort(m_sorted.begin(), m_sorted.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    m_vertices.reserve(m_vertices.size() + m_sorted.size() * 4);
    for (const auto& entry : m_sorted) {
        const Particle& p = item.particles[entry.second];
        const Vector3 centre = Vector3(toWorld * Vector4(p.position, 1.0f));
        const float half = p.size * scale * 0.5f;
        Vector3 right = frame.view.right * half, up = frame.view.up * half;
        // Rotation is in degrees and turns the two axes within the view plane. At 90 the quad's
        // right becomes the view's up, and its up becomes the view's left.
        if (p.rotation != 0.0f) {
            const float angle = glm::radians(p.rotation);
            const float c = std::cos(angle) * half, s = std::sin(angle) * half;
            right = frame.view.right * c + frame.view.up * s;
            up = frame.view.up * c - frame.view.right * s;
        }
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
    // A null image yields the white texture, so such quads show their vertex colour times the
    // tint.
    batch.texture = textures.Get(item.image, true);
    batch.sortingOrder = item.sortingOrder;
    batch.firstQuad = m_vertices.size() / 4;
    batch.distance = glm::dot(Vector3(toWorld[3]) - frame.view.position, frame.view.forward);
    // Rounds down to whole quads, so 10 vertices give 8. A leftover pair would shift the quad
    // boundaries of every batch added after it.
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
    // Leaves before any blend or depth state is changed.
    if (m_vertices.empty()) {
        return;
    }
    m_order.resize(m_batches.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    // Lower sorting orders draw first whatever their distance: order 0 at 2 units precedes order 1
    // at 50. Within one order the farther batch goes first, and the stable sort leaves ties in
    // insertion order, particles before quads.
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
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Transparent quads must not write depth, or a near one would hide others drawn later behind
    // it.
    glDepthMask(GL_FALSE);
    // World quads can be seen from behind, so both faces are drawn.
    glDisable(GL_CULL_FACE);
    const std::uint32_t output = OutputKey(frame);
    // Indexed by additive + 2 × spot; each gets the view's uniforms on first use.
    GlProgram* programs[4] = {};
    // Marks a variant as requested even if it came back null, so a failing one is asked for once
    // per Draw and its batches are skipped.
    bool ready[4] = {};
    GlProgram* current = nullptr;
    for (std::size_t index : m_order) {
        const Batch& b = m_batches[index];
        // A textured additive batch gets slot 1, a blended spot 2, an additive spot 3.
        const int slot = (b.additive ? 1 : 0) + (b.spot ? 2 : 0);
        if (!ready[slot]) {
            ready[slot] = true;
            programs[slot] = m_programs.Get(output | (b.additive ? kAdditive : 0u) | (b.spot ? kSpot : 0u));
            if (programs[slot]) {
                programs[slot]->Use();
                current = programs[slot];
                ApplyOutputUniforms(*programs[slot], frame);
                programs[slot]->Set("u_viewProj", frame.view.viewProjection);
                programs[slot]->Set("u_cameraPos", frame.view.position);
                programs[slot]->Set("u_texture", 0);
            }
        }
        GlProgram* program = programs[slot];
        if (b.quadCount == 0 || !program) {
            continue;
        }
        if (program != current) {
            current = program;
            program->Use();
        }
        if (b.additive) {
            // Colour is added at full weight and the target's alpha stays as it was.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // Alpha accumulates as coverage: 0.5 over 0.5 gives 0.5 + 0.5 x 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // Indices are absolute, so a batch needs only a byte offset: first quad 10 starts at 10 x
        // 6 x 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.quadCount * 2);
    }
    // Sets fixed values rather than those found on entry. With the depth mask left off, a later
    // depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}
