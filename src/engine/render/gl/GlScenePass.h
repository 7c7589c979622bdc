#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlFrameData.h"
#include "engine/render/gl/GlInstanceBuffer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

#include <unordered_map>
#include <vector>

namespace engine::gl {

/// Opaque geometry: gathered once per frame, then drawn into the shadow map and into each camera's image,
/// followed by the sky where nothing was drawn.
class GlScenePass {
public:
    // Scene program keys: bits 0-2 the output bits (OutputKey), 3-4 shadows, 5-8 point lights, 9 textured,
    // 10 unlit, 11 vertex lighting, 12 instanced.
    static constexpr std::uint32_t kTextured = 1u << 9;
    static constexpr std::uint32_t kUnlit = 1u << 10;
    static constexpr std::uint32_t kVertexLighting = 1u << 11;
    static constexpr std::uint32_t kInstanced = 1u << 12;
    static constexpr std::uint32_t LightingKey(int shadows, int points, bool vertexLighting) {
        return (static_cast<std::uint32_t>(shadows) << 3) | (static_cast<std::uint32_t>(points) << 5) |
               (vertexLighting ? kVertexLighting : 0u);
    }

    GlScenePass();
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;
    /// Builds the shadow program and the richest and plainest variants, so a context that cannot run them
    /// fails here rather than at the first frame.
    bool Init(bool es);
    /// World matrices, bounds and materials of every registered part.
    void Collect(const RenderScene& scene, GlMeshCache& meshes, GlTextureCache& textures);
    /// `texelsPerMetre` of the map and the outline error allowed, in texels, choose round shapes' detail.
    void DrawShadows(const Matrix4& lightViewProjection, float texelsPerMetre, float errorTexels,
                     RenderStats& stats);
    void DrawOpaque(const GlFrameData& frame, RenderStats& stats);
    /// The translucent parts, back to front, blended over what DrawOpaque drew for the same camera.
    void DrawTranslucent(const GlFrameData& frame, RenderStats& stats);
    void DrawSky(const GlFrameData& frame);

private:
    static constexpr int kMaxLods = 6;
    struct Draw {
        /// Finest first; lodSegments[0] is 0 for shapes that have no coarser versions.
        const GpuMesh* mesh[kMaxLods] = {};
        int lodSegments[kMaxLods] = {};
        int lodCount = 1;
        /// World metres round the axis of a round shape.
        float roundRadius = 0.0f;
        Vector3 centre{0.0f};
        Matrix4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        Vector3 boundsMin{0.0f};
        Vector3 boundsMax{0.0f};
        Vector4 color{1.0f};
        Vector3 emission{0.0f};
        Vector2 textureScale{1.0f};
        /// Specular exponent and the highlight's strength, from the material's smoothness.
        float shininess = 1.0f;
        float specular = 0.0f;
        GLuint texture = 0;
        int triangles[kMaxLods] = {};
        bool textured = false;
        bool unlit = false;
        bool castShadows = true;
        bool receiveShadows = true;
        bool translucent = false;
    };
    struct Variant {
        GlProgram* program = nullptr;
        GLint model = -1, normalMatrix = -1, color = -1, emission = -1, textureScale = -1, shininess = -1,
              specular = -1, pointPosition = -1, pointColor = -1, pointRange = -1;
        /// The DrawOpaque call that last set this variant's per-view uniforms, and the point lights (bits
        /// of the frame's list) its arrays hold.
        unsigned stamp = 0;
        unsigned lights = ~0u;
    };
    /// One draw call: a part, or copies of one mesh that differ only in placement.
    struct Batch {
        const Draw* first = nullptr;
        const GpuMesh* mesh = nullptr;
        std::uint32_t key = 0;
        unsigned lights = 0;
        /// Of one copy.
        int triangles = 0;
        int count = 0;
        std::size_t firstInstance = 0;
    };
    /// The coarsest version whose outline strays at most `errorPixels` from round when the shape's radius
    /// covers `radiusPixels`.
    static int PickLod(const Draw& d, float radiusPixels, float errorPixels);
    /// The program variant a part is drawn with, and in `lights` the point lights that reach it.
    static std::uint32_t DrawKey(const Draw& d, const GlFrameData& frame, std::uint32_t output, int shadows,
                                 unsigned& lights);
    static bool SameLook(const Draw& a, const Draw& b);
    /// Joins the draw to a batch of its mesh, key and lights (a new one if none matches); returns its index.
    int JoinBatch(const Draw& d, const GpuMesh* mesh, int triangles, std::uint32_t key, unsigned lights,
                  bool compareLook);
    /// Fills the instance buffer with the placements of the members (parallel to m_batchOf), batch by batch.
    void UploadInstances(const std::vector<const Draw*>& members);
    Variant* SceneVariant(std::uint32_t key);
    void ApplyViewUniforms(GlProgram& program, const GlFrameData& frame);
    void ApplyPointLights(Variant& v, const GlFrameData& frame, unsigned lights);

    GlProgramVariants m_scene;
    GlProgramVariants m_sky;
    GlProgramVariants m_shadow;
    std::unordered_map<std::uint32_t, Variant> m_variants;
    unsigned m_stamp = 0;
    GLuint m_emptyVao = 0;
    /// Reads surface textures from their nearest mip level, in place of each texture's own blend of two.
    GLuint m_nearestMipSampler = 0;
    std::vector<Draw> m_draws;
    std::vector<std::pair<float, const Draw*>> m_visible;
    std::vector<std::pair<float, const Draw*>> m_translucent;
    std::vector<Batch> m_batches;
    /// The batch of each drawn part, in drawing order, and the batches found by a hash of what they share.
    std::vector<int> m_batchOf;
    std::unordered_map<std::size_t, int> m_batchIndex;
    std::vector<const Draw*> m_members;
    std::vector<std::size_t> m_fill;
    std::vector<InstanceData> m_instances;
    GlInstanceBuffer m_instanceBuffer;
};

}
