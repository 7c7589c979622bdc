#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlFrameData.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

#include <vector>

namespace engine::gl {

/// Particles, sprites and 3D text: blended quads after the opaque geometry, by sorting order, then
/// back to front.
class GlTransparentPass {
public:
    GlTransparentPass();
    ~GlTransparentPass();
    GlTransparentPass(const GlTransparentPass&) = delete;
    GlTransparentPass& operator=(const GlTransparentPass&) = delete;

    bool Init(bool es);
    void Draw(const RenderScene& scene, const GlFrameData& frame, GlTextureCache& textures, RenderStats& stats);

private:
    struct Vertex {
        Vector3 position;
        Vector2 uv;
        Vector4 color;
    };
    struct Batch {
        GLuint texture = 0;
        /// The default round spot, drawn from its formula instead of a texture.
        bool spot = false;
        bool additive = false;
        int sortingOrder = 0;
        float distance = 0.0f;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
    };
    void AddParticles(const ParticleItem& item, const GlFrameData& frame, GlTextureCache& textures);
    void AddQuads(const WorldQuadItem& item, const GlFrameData& frame, GlTextureCache& textures);
    void EnsureIndices(std::size_t quads);

    GlProgramVariants m_programs;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::size_t m_indexQuads = 0;
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    std::vector<std::size_t> m_order;
    std::vector<std::pair<float, std::uint32_t>> m_sorted;
};

}
