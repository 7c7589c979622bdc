#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlFrameData.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

#include <vector>

namespace engine::gl {

/// Opaque geometry: gathered once per frame, then drawn into the shadow map and into each camera's image,
/// followed by the sky where nothing was drawn.
class GlScenePass {
public:
    bool Init(bool es);
    /// World matrices, bounds and materials of every registered part.
    void Collect(const RenderScene& scene, GlMeshCache& meshes, GlTextureCache& textures);
    void DrawShadows(const Matrix4& lightViewProjection, RenderStats& stats);
    void DrawOpaque(const GlFrameData& frame, RenderStats& stats);
    void DrawSky(const GlFrameData& frame);

private:
    struct Draw {
        const GpuMesh* mesh = nullptr;
        Matrix4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        Vector3 boundsMin{0.0f};
        Vector3 boundsMax{0.0f};
        Vector4 color{1.0f};
        Vector3 emission{0.0f};
        Vector2 textureScale{1.0f};
        float smoothness = 0.25f;
        GLuint texture = 0;
        int triangles = 0;
        bool unlit = false;
        bool castShadows = true;
        bool receiveShadows = true;
    };
    struct SceneUniforms {
        GLint model, normalMatrix, color, emission, textureScale, smoothness, unlit, receiveShadows;
    };

    GlProgram m_scene;
    GlProgram m_shadow;
    GlProgram m_sky;
    SceneUniforms m_u{};
    GLint m_shadowModel = -1;
    GLuint m_emptyVao = 0;
    std::vector<Draw> m_draws;
    std::vector<std::pair<float, const Draw*>> m_visible;
};

}
