/*
 * Takes a rendered scene image to the framebuffer that was bound when Run was called. Run notes
 * that framebuffer, has Bloom leave a blurred image in m_chain[0] when bloom is on, and then
 * either copies the scene as it is or draws it with a composite program. Effects are chosen by
 * integer keys, which become #define lines, so each combination is a program of its own. Init has
 * to succeed before Run, since the draws here use its vertex array.
 */
#include "engine/render/gl/GlPostProcess.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Prefilter keys: bit 0 decode, bits 4-7 samples read.
std::uint32_t PrefilterKey(bool decode, int samples) {
    // Decoding with 4 samples gives 1 | 64 = 65, and PrefilterDefines reads back 65 & 1 = 1 and 65
    // >> 4 = 4. Samples are the topmost field, so reading them needs no mask.
    return (decode ? 1u : 0u) | (static_cast<std::uint32_t>(samples) << 4);
}

std::string PrefilterDefines(std::uint32_t key) {
    return "#define DECODE " + std::to_string(key & 1u) + "\n#define SAMPLES " + std::to_string(key >> 4) +
           "\n";
}

// Composite keys: bits 0-1 mode, bit 2 bloom, bit 3 vignette, bits 4-7 samples read.
std::uint32_t CompositeKey(int mode, bool bloom, bool vignette, int samples) {
    // Mode 2 with bloom, no vignette and 4 samples gives 2 | 4 | 64 = 70. The mode has to fit two
    // bits, or it would switch on bloom; Run clamps it first.
    return static_cast<std::uint32_t>(mode) | (bloom ? 4u : 0u) | (vignette ? 8u : 0u) |
           (static_cast<std::uint32_t>(samples) << 4);
}

std::string CompositeDefines(std::uint32_t key) {
    return "#define MODE " + std::to_string(key & 3u) + "\n#define BLOOM " + std::to_string((key >> 2) & 1u) +
           "\n#define VIGNETTE " + std::to_string((key >> 3) & 1u) + "\n#define SAMPLES " +
           std::to_string(key >> 4) + "\n";
}

} // namespace

// Nothing is compiled yet: the variants only keep a reference to their shader source and the
// function that writes the defines.
GlPostProcess::GlPostProcess()
    : m_prefilter(kBloomPrefilterShader, PrefilterDefines), m_composite(kCompositeShader, CompositeDefines) {}

GlPostProcess::~GlPostProcess() {
    for (GlColorBuffer& b : m_chain) {
        DestroyColorBuffer(b);
    }
    glDeleteVertexArrays(1, &m_vao);
}

bool GlPostProcess::Init(bool es) {
    // The language has to be set before the checks below, as it decides the header the shaders are
    // compiled with.
    m_prefilter.SetEs(es);
    m_composite.SetEs(es);
    // Only variants without samples are checked here, and they are not kept. Others are first
    // built when Run or Bloom asks for them, so both test the result of Get for null.
    if (!m_prefilter.Compiles(PrefilterKey(false, 0)) || !m_prefilter.Compiles(PrefilterKey(true, 0)) ||
        !m_down.Build(kBloomDownShader, es) || !m_up.Build(kBloomUpShader, es) || !m_copy.Build(kCopyShader, es) ||
        !m_composite.Compiles(CompositeKey(0, true, true, 0)) ||
        !m_composite.Compiles(CompositeKey(2, true, false, 0))) {
        return false;
    }
    // No attributes are set up in it, but a core profile context does not draw without a vertex
    // array bound.
    glGenVertexArrays(1, &m_vao);
    return true;
}

// Keeps the chain while the level count, format and base size stay the same, and otherwise
// rebuilds all of it. A 1280 x 720 scene with 4 levels gives 320 x 180, 160 x 90, 80 x 45 and 40 x
// 22. No side goes below 1, so tiny scenes still get valid textures.
void GlPostProcess::EnsureChain(int width, int height, int levels, bool hdr) {
    const int baseW = std::max(width / 4, 1), baseH = std::max(height / 4, 1);
    const bool same = static_cast<int>(m_chain.size()) == levels && hdr == m_chainHdr && !m_chain.empty() &&
                      m_chain[0].width == baseW && m_chain[0].height == baseH;
    if (same) {
        return;
    }
    for (GlColorBuffer& b : m_chain) {
        DestroyColorBuffer(b);
    }
    m_chain.clear();
    m_chainHdr = hdr;
    int w = baseW, h = baseH;
    for (int i = 0; i < levels; ++i) {
        m_chain.push_back(CreateColorBuffer(w, h, hdr));
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
}

// Writes the bright parts to m_chain[0], shrinks them level by level, then adds each level back
// into the next larger one, so m_chain[0] ends up holding the sum. `levels` has to be at least 1,
// which Run's clamp ensures. The output framebuffer and viewport are lost on the way.
void GlPostProcess::Bloom(const GlRenderTarget& scene, const PostProcessProfile& profile, int levels,
                          bool readSamples) {
    EnsureChain(scene.width(), scene.height(), levels, scene.hdr());
    GlProgram* prefilter = m_prefilter.Get(PrefilterKey(!scene.hdr(), readSamples ? scene.samples() : 0));
    if (!prefilter) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(m_vao);
    glActiveTexture(GL_TEXTURE0);

    // Straight to a quarter of the size: four filtered taps cover each 4 × 4 block of the image.
    prefilter->Use();
    prefilter->Set("u_source", 0);
    prefilter->Set("u_sourceSamples", 0);
    prefilter->Set("u_texel", Vector2(1.0f / static_cast<float>(scene.width()),
                                      1.0f / static_cast<float>(scene.height())));
    // An encoded LDR image never exceeds 1, so its threshold sits just below.
    const float threshold = scene.hdr() ? std::max(profile.bloomThreshold, 0.0f) : std::min(profile.bloomThreshold, 0.8f);
    prefilter->Set("u_threshold", threshold);
    // Half the threshold, but never under 0.01, so a threshold of 0 still leaves a positive knee.
    // An LDR scene with a threshold of 1.2 is cut to 0.8 and gets 0.4.
    prefilter->Set("u_knee", std::max(threshold * 0.5f, 0.01f));
    glBindFramebuffer(GL_FRAMEBUFFER, m_chain[0].fbo);
    glViewport(0, 0, m_chain[0].width, m_chain[0].height);
    if (readSamples) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, scene.sampleTexture());
    } else {
        glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (readSamples) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    }

    m_down.Use();
    m_down.Set("u_source", 0);
    // Each level reads the one before it, so the texel size is the source's, not the target's.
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
    // Additive blending keeps what the way down left in each target; without it the smaller level
    // would replace that image.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Stops before 0 because level 0 is only a target. Three levels add 2 into 1, then 1 into 0; a
    // single level skips both loops.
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

// Reads the single-sample colour texture, so Run comes here only for a scene without samples.
// Depth testing is switched on again for the passes that follow.
void GlPostProcess::Copy(const GlRenderTarget& scene, GLuint output, int outputWidth, int outputHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, outputWidth, outputHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    m_copy.Use();
    m_copy.Set("u_source", 0);
    glActiveTexture(GL_TEXTURE0);
    // Bilinear when stretched; at the same size every read lands on a texel's centre.
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

int GlPostProcess::Run(const GlRenderTarget& scene, const PostProcessProfile& profile,
                       const CompositeOptions& options) {
    // Has to be read before Bloom, which binds the chain's framebuffers in its place.
    GLint output = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    const bool bloom = options.bloomIterations > 0 && profile.bloomActive && profile.bloomIntensity > 0.0f;
    int draws = 1;
    if (bloom) {
        // The chain starts at a quarter of the size, where a half-size chain had its second level: one level
        // fewer covers the same widest blur.
        const int levels = std::clamp(options.bloomIterations - 1, 1, 7);
        Bloom(scene, profile, levels, options.readSamples);
        // One prefilter draw, then levels - 1 down and as many up. 5 iterations make 4 levels and
        // 1 + 3 + 3 = 7 draws, 8 with the final one.
        draws += 2 * levels - 1;
    }
    if (options.mode == 2 && !bloom && !options.vignette && !options.blendOver && !options.readSamples &&
        scene.samples() <= 0) {
        // No effect to apply: the encoded image is copied as it is, the cheapest pass there is.
        Copy(scene, static_cast<GLuint>(output), options.outputWidth, options.outputHeight);
        return draws;
    }
    // Bloom leaves its own framebuffer and viewport set, so both are put back here.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
    glViewport(0, 0, options.outputWidth, options.outputHeight);
    glDisable(GL_DEPTH_TEST);
    if (options.blendOver) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // This one count picks both the shader variant and the texture bound below, which have to
    // agree. It is 0 for a resolved image.
    const int samples = options.readSamples ? scene.samples() : 0;
    GlProgram* composite =
        m_composite.Get(CompositeKey(std::clamp(options.mode, 0, 2), bloom, options.vignette, samples));
    if (!composite) {
        return 0;
    }
    composite->Use();
    composite->Set("u_scene", 0);
    composite->Set("u_sceneSamples", 0);
    composite->Set("u_bloom", 1);
    composite->Set("u_bloomIntensity", profile.bloomIntensity);
    composite->Set("u_exposure", std::max(profile.exposure, 0.0f));
    glActiveTexture(GL_TEXTURE1);
    // Without bloom the unit is emptied, so no stale chain image stays bound; the variant has
    // BLOOM set to 0.
    glBindTexture(GL_TEXTURE_2D, bloom ? m_chain[0].texture : 0);
    // Unit 0 is selected last so that the scene is bound there and it remains the active unit
    // afterwards.
    glActiveTexture(GL_TEXTURE0);
    if (samples > 0) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, scene.sampleTexture());
    } else {
        glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    }
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    if (samples > 0) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return draws;
}
}
