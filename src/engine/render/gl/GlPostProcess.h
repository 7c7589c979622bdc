#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"

#include <vector>

namespace engine::gl {

/// What to do with a camera's resolved image on its way to the output.
struct CompositeOptions {
    /// 0 tone map an HDR image, 1 clamp an HDR image, 2 copy an encoded (LDR) image.
    int mode = 0;
    int bloomIterations = 0;
    bool vignette = false;
    /// Blend over what the output holds (a depth-only camera drawn after another).
    bool blendOver = false;
    /// Read the multisampled image's samples (the output is its size) instead of a resolved copy.
    bool readSamples = false;
    int outputWidth = 0;
    int outputHeight = 0;
};

/// Bloom (threshold, blur down and up a chain of half-size images) and the final composite to the output.
class GlPostProcess {
public:
    GlPostProcess();
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    bool Init(bool es);
    /// Draws `scene` into the currently bound output framebuffer; returns the draw calls made.
    int Run(const GlRenderTarget& scene, const PostProcessProfile& profile, const CompositeOptions& options);

private:
    void EnsureChain(int width, int height, int levels, bool hdr);
    void Bloom(const GlRenderTarget& scene, const PostProcessProfile& profile, int levels, bool readSamples);
    /// The resolved image, stretched, into `output`.
    void Copy(const GlRenderTarget& scene, GLuint output, int outputWidth, int outputHeight);

    GlProgramVariants m_prefilter;
    GlProgram m_down;
    GlProgram m_up;
    GlProgram m_copy;
    GlProgramVariants m_composite;
    GLuint m_vao = 0;
    std::vector<GlColorBuffer> m_chain;
    bool m_chainHdr = false;
};

}
