#include "engine/render/gl/GlPostProcess.h"

#include <algorithm>

namespace engine::gl {

GlPostProcess::~GlPostProcess() {
    for (GlColorBuffer& b : m_chain) {
        DestroyColorBuffer(b);
    }
    glDeleteVertexArrays(1, &m_vao);
}

bool GlPostProcess::Init(bool es) {
    if (!m_prefilter.Build(kBloomPrefilterShader, es) || !m_down.Build(kBloomDownShader, es) ||
        !m_up.Build(kBloomUpShader, es) || !m_composite.Build(kCompositeShader, es)) {
        return false;
    }
    glGenVertexArrays(1, &m_vao);
    return true;
}

void GlPostProcess::EnsureChain(int width, int height, int levels, bool hdr) {
    const bool same = static_cast<int>(m_chain.size()) == levels && hdr == m_chainHdr && !m_chain.empty() &&
                      m_chain[0].width == std::max(width / 2, 1) && m_chain[0].height == std::max(height / 2, 1);
    if (same) {
        return;
    }
    for (GlColorBuffer& b : m_chain) {
        DestroyColorBuffer(b);
    }
    m_chain.clear();
    m_chainHdr = hdr;
    int w = width, h = height;
    for (int i = 0; i < levels; ++i) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        m_chain.push_back(CreateColorBuffer(w, h, hdr));
    }
}

void GlPostProcess::Bloom(const GlRenderTarget& scene, const PostProcessProfile& profile, int levels) {
    EnsureChain(scene.width(), scene.height(), levels, scene.hdr());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(m_vao);
    glActiveTexture(GL_TEXTURE0);

    m_prefilter.Use();
    m_prefilter.Set("u_source", 0);
    m_prefilter.Set("u_texel", Vector2(0.5f / static_cast<float>(scene.width()), 0.5f / static_cast<float>(scene.height())));
    // An encoded LDR image never exceeds 1, so its threshold sits just below.
    const float threshold = scene.hdr() ? std::max(profile.bloomThreshold, 0.0f) : std::min(profile.bloomThreshold, 0.8f);
    m_prefilter.Set("u_threshold", threshold);
    m_prefilter.Set("u_knee", std::max(threshold * 0.5f, 0.01f));
    m_prefilter.Set("u_decode", scene.hdr() ? 0 : 1);
    glBindFramebuffer(GL_FRAMEBUFFER, m_chain[0].fbo);
    glViewport(0, 0, m_chain[0].width, m_chain[0].height);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);

    m_down.Use();
    m_down.Set("u_source", 0);
    for (std::size_t i = 1; i < m_chain.size(); ++i) {
        const GlColorBuffer& src = m_chain[i - 1];
        m_down.Set("u_texel", Vector2(1.0f / static_cast<float>(src.width), 1.0f / static_cast<float>(src.height)));
        glBindFramebuffer(GL_FRAMEBUFFER, m_chain[i].fbo);
        glViewport(0, 0, m_chain[i].width, m_chain[i].height);
        glBindTexture(GL_TEXTURE_2D, src.texture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    m_up.Use();
    m_up.Set("u_source", 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (std::size_t i = m_chain.size() - 1; i > 0; --i) {
        const GlColorBuffer& src = m_chain[i];
        m_up.Set("u_texel", Vector2(1.0f / static_cast<float>(src.width), 1.0f / static_cast<float>(src.height)));
        glBindFramebuffer(GL_FRAMEBUFFER, m_chain[i - 1].fbo);
        glViewport(0, 0, m_chain[i - 1].width, m_chain[i - 1].height);
        glBindTexture(GL_TEXTURE_2D, src.texture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
}

void GlPostProcess::Run(const GlRenderTarget& scene, const PostProcessProfile& profile,
                        const CompositeOptions& options) {
    GLint output = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    const bool bloom = options.bloomIterations > 0 && profile.bloomActive && profile.bloomIntensity > 0.0f;
    if (bloom) {
        Bloom(scene, profile, std::clamp(options.bloomIterations, 1, 8));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
    glViewport(0, 0, options.outputWidth, options.outputHeight);
    glDisable(GL_DEPTH_TEST);
    if (options.blendOver) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    m_composite.Use();
    m_composite.Set("u_scene", 0);
    m_composite.Set("u_bloom", 1);
    m_composite.Set("u_bloomOn", bloom ? 1 : 0);
    m_composite.Set("u_bloomIntensity", profile.bloomIntensity);
    m_composite.Set("u_mode", options.mode);
    m_composite.Set("u_exposure", std::max(profile.exposure, 0.0f));
    m_composite.Set("u_vignette", options.vignette ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom ? m_chain[0].texture : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}
