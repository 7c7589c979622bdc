#include "engine/render/gl/GlScenePass.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl {

bool GlScenePass::Init(bool es) {
    if (!m_scene.Build(kSceneShader, es) || !m_shadow.Build(kShadowShader, es) || !m_sky.Build(kSkyShader, es)) {
        return false;
    }
    m_u = {m_scene.Location("u_model"),        m_scene.Location("u_normalMatrix"), m_scene.Location("u_color"),
           m_scene.Location("u_emission"),     m_scene.Location("u_textureScale"), m_scene.Location("u_smoothness"),
           m_scene.Location("u_unlit"),        m_scene.Location("u_receiveShadows")};
    m_shadowModel = m_shadow.Location("u_model");
    glGenVertexArrays(1, &m_emptyVao);
    return true;
}

void GlScenePass::Collect(const RenderScene& scene, GlMeshCache& meshes, GlTextureCache& textures) {
    m_draws.clear();
    for (const MeshItem* item : scene.meshes()) {
        if (!item->transform || !item->model) {
            continue;
        }
        const Matrix4 world = item->transform->localToWorldMatrix();
        for (const ModelPart& part : item->model->parts) {
            const GpuMesh* gpu = meshes.Get(part.mesh);
            if (!gpu) {
                continue;
            }
            Draw d;
            d.mesh = gpu;
            d.model = world * part.localMatrix;
            d.normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
            CameraMath::TransformBounds(d.model, part.mesh->boundsMin, part.mesh->boundsMax, d.boundsMin, d.boundsMax);
            d.color = item->material.color * part.material.color;
            d.emission = Vector3(item->material.emission) + Vector3(part.material.emission);
            const ImageRef& image = item->material.texture ? item->material.texture : part.material.texture;
            d.texture = textures.Get(image, true);
            d.textureScale = item->material.textureScale * part.material.textureScale;
            d.smoothness = std::clamp(item->material.smoothness, 0.0f, 1.0f);
            d.unlit = item->material.unlit || part.material.unlit;
            d.castShadows = item->castShadows;
            d.receiveShadows = item->receiveShadows;
            d.triangles = gpu->indexCount / 3;
            m_draws.push_back(d);
        }
    }
    std::sort(m_draws.begin(), m_draws.end(), [](const Draw& a, const Draw& b) { return a.texture < b.texture; });
}

void GlScenePass::DrawShadows(const Matrix4& lightViewProjection, RenderStats& stats) {
    const Frustum frustum = Frustum::FromMatrix(lightViewProjection);
    m_shadow.Use();
    m_shadow.Set("u_lightViewProj", lightViewProjection);
    for (const Draw& d : m_draws) {
        if (!d.castShadows || !frustum.Intersects(d.boundsMin, d.boundsMax)) {
            continue;
        }
        glUniformMatrix4fv(m_shadowModel, 1, GL_FALSE, &d.model[0][0]);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += d.triangles;
    }
    glBindVertexArray(0);
}

void GlScenePass::DrawOpaque(const GlFrameData& frame, RenderStats& stats) {
    const RenderSettings& settings = *frame.settings;
    m_scene.Use();
    ApplyOutputUniforms(m_scene, frame);
    m_scene.Set("u_viewProj", frame.view.viewProjection);
    m_scene.Set("u_lightViewProj", frame.lightViewProjection);
    m_scene.Set("u_shadowNormalOffset", frame.shadowNormalOffset);
    m_scene.Set("u_cameraPos", frame.view.position);
    m_scene.Set("u_sunDirection", frame.sunDirection);
    m_scene.Set("u_sunColor", frame.sunColor);
    m_scene.Set("u_ambientSky", Vector3(settings.ambientSky));
    m_scene.Set("u_ambientGround", Vector3(settings.ambientGround));
    m_scene.Set("u_pointCount", frame.pointCount);
    if (frame.pointCount > 0) {
        glUniform3fv(m_scene.Location("u_pointPosition"), frame.pointCount, &frame.pointPosition[0].x);
        glUniform3fv(m_scene.Location("u_pointColor"), frame.pointCount, &frame.pointColor[0].x);
        glUniform1fv(m_scene.Location("u_pointRange"), frame.pointCount, frame.pointRange);
    }
    m_scene.Set("u_shadowMode", frame.shadowTexture ? frame.shadowMode : 0);
    m_scene.Set("u_shadowTexel", frame.shadowTexel);
    m_scene.Set("u_shadowDistance", frame.shadowDistance);
    m_scene.Set("u_texture", 0);
    m_scene.Set("u_shadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.shadowTexture);
    glActiveTexture(GL_TEXTURE0);

    // Front to back, so hidden pixels fail the depth test before they are shaded.
    m_visible.clear();
    for (const Draw& d : m_draws) {
        if (frame.frustum.Intersects(d.boundsMin, d.boundsMax)) {
            const Vector3 nearest = glm::clamp(frame.view.position, d.boundsMin, d.boundsMax);
            m_visible.emplace_back(glm::distance(nearest, frame.view.position), &d);
        }
    }
    std::sort(m_visible.begin(), m_visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    GLuint bound = 0;
    for (const auto& entry : m_visible) {
        const Draw& d = *entry.second;
        if (d.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            bound = d.texture;
        }
        glUniformMatrix4fv(m_u.model, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(m_u.normalMatrix, 1, GL_FALSE, &d.normalMatrix[0][0]);
        glUniform4f(m_u.color, d.color.x, d.color.y, d.color.z, d.color.w);
        glUniform3f(m_u.emission, d.emission.x, d.emission.y, d.emission.z);
        glUniform2f(m_u.textureScale, d.textureScale.x, d.textureScale.y);
        glUniform1f(m_u.smoothness, d.smoothness);
        glUniform1i(m_u.unlit, d.unlit ? 1 : 0);
        glUniform1i(m_u.receiveShadows, d.receiveShadows ? 1 : 0);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += d.triangles;
    }
    glBindVertexArray(0);
}

void GlScenePass::DrawSky(const GlFrameData& frame) {
    const SkySettings& sky = frame.settings->sky;
    m_sky.Use();
    ApplyOutputUniforms(m_sky, frame);
    m_sky.Set("u_inverseViewProj", glm::inverse(frame.view.viewProjection));
    m_sky.Set("u_cameraPos", frame.view.position);
    m_sky.Set("u_zenith", Vector3(sky.zenith));
    m_sky.Set("u_horizon", Vector3(sky.horizon));
    m_sky.Set("u_ground", Vector3(sky.ground));
    m_sky.Set("u_sunDirection", frame.sunDirection);
    // The sky's sun keeps its hue when the light is dimmed, so it never vanishes from a dusky scene.
    const float strength = std::max({frame.sunColor.x, frame.sunColor.y, frame.sunColor.z, 0.001f});
    m_sky.Set("u_sunColor", frame.sunColor / std::max(strength, 1.0f));
    m_sky.Set("u_sunCos", std::cos(glm::radians(std::max(sky.sunSize, 0.05f))));
    m_sky.Set("u_sunIntensity", sky.sunIntensity);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}
