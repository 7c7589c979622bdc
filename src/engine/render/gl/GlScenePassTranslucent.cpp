#include "engine/render/gl/GlScenePass.h"

#include <algorithm>

namespace engine::gl {

// A translucent part is drawn with the opaque parts' programs (the scene shader writes the colour's alpha),
// one draw each: there are few of them.
void GlScenePass::DrawTranslucent(const GlFrameData& frame, RenderStats& stats) {
    m_translucent.clear();
    for (const Draw& d : m_draws) {
        if (d.translucent && frame.frustum.Intersects(d.boundsMin, d.boundsMax)) {
            m_translucent.emplace_back(glm::distance(d.centre, frame.view.position), &d);
        }
    }
    if (m_translucent.empty()) {
        return;
    }
    // Back to front, so nearer parts blend over farther ones.
    std::sort(m_translucent.begin(), m_translucent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    const int shadows = frame.shadowTexture ? std::clamp(frame.shadowMode, 0, 2) : 0;
    const std::uint32_t output = OutputKey(frame);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // The alpha channel composes "over" as well, so a depth-only camera's image still covers what it should.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Tested against the opaque depth, but hiding nothing: what lies behind a translucent part stays seen.
    glDepthMask(GL_FALSE);

    GLuint bound = 0;
    for (const auto& entry : m_translucent) {
        const Draw& d = *entry.second;
        unsigned lights = 0;
        Variant* v = SceneVariant(DrawKey(d, frame, output, shadows, lights));
        if (!v) {
            continue;
        }
        v->program->Use();
        if (v->stamp != m_stamp) {
            v->stamp = m_stamp;
            v->lights = ~0u;
            ApplyViewUniforms(*v->program, frame);
        }
        if (lights != 0) {
            ApplyPointLights(*v, frame, lights);
        }
        if (d.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            bound = d.texture;
        }
        const float distance = std::max(entry.first, d.roundRadius);
        const int lod = PickLod(d, d.roundRadius * frame.pixelsPerMetre / distance, frame.lodErrorPixels);
        glUniform4f(v->color, d.color.x, d.color.y, d.color.z, d.color.w);
        glUniform3f(v->emission, d.emission.x, d.emission.y, d.emission.z);
        glUniform2f(v->textureScale, d.textureScale.x, d.textureScale.y);
        glUniform1f(v->shininess, d.shininess);
        glUniform1f(v->specular, d.specular);
        glUniformMatrix4fv(v->model, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(v->normalMatrix, 1, GL_FALSE, &d.normalMatrix[0][0]);
        glBindVertexArray(d.mesh[lod]->vao);
        glDrawElements(GL_TRIANGLES, d.mesh[lod]->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += d.triangles[lod];
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine::gl
