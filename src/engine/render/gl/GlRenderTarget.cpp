/*
 * Creates the framebuffers a scene is drawn into and the single-texture buffers that
 * post-processing works in. Ensure picks one of three colour layouts: a plain texture, a
 * multisampled texture read sample by sample, or a multisampled renderbuffer with a second
 * framebuffer to resolve into. The scene is drawn after BindForDrawing, and Resolve then fills the
 * readable texture where the third layout is in use. The names are owned by the target, or by
 * whoever holds the colour buffer.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include "engine/core/Log.h"

namespace engine::gl {
namespace {

// No stencil is used; a float depth clears and tests faster than packed depth-stencil in software.
constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT32F;

// `packed` wins over `hdr`. The packed format has no alpha channel, so Ensure asks for it only
// when alpha is not needed.
GLenum ColorFormat(bool hdr, bool packed) {
    return packed ? GL_R11F_G11F_B10F : hdr ? GL_RGBA16F : GL_RGBA8;
}

// Leaves the new texture bound to GL_TEXTURE_2D. `bgra` has an effect on the 8-bit format only.
GLuint MakeColorTexture(int width, int height, GLenum format, bool bgra = false) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool floats = format != GL_RGBA8;
    if (bgra && !floats) {
        // An unsized format lets the driver keep the pixels in the order they are given.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        // The format and type must suit the internal format even though no pixels are passed, as
        // OpenGL ES rejects other pairs. R11F_G11F_B10F takes RGB and the other two RGBA.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0,
                     format == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA, floats ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // The default minifying filter expects mipmaps, and none are made here. Clamping keeps blur
    // reads near an edge from wrapping round to the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Tests whichever framebuffer is bound, so it has to be called before the binding changes.
bool Complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(std::string("GlRenderTarget: ") + what + " framebuffer incomplete (status " +
                   std::to_string(status) + ")");
        return false;
    }
    return true;
}

}

GlRenderTarget::~GlRenderTarget() {
    Release();
}

// Names that are 0 are ignored by GL, so this works on a target that is half built or already
// released.
void GlRenderTarget::Release() {
    glDeleteFramebuffers(1, &m_drawFbo);
    glDeleteFramebuffers(1, &m_resolveFbo);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteRenderbuffers(1, &m_depthBuffer);
    glDeleteTextures(1, &m_colorTexture);
    glDeleteTextures(1, &m_sampleTexture);
    m_drawFbo = m_resolveFbo = m_colorBuffer = m_depthBuffer = m_colorTexture = m_sampleTexture = 0;
    m_width = m_height = 0;
    // Stands for no target at all, since 0 is a real request for an image without multisampling.
    m_samples = -1;
}

bool GlRenderTarget::Ensure(int width, int height, int samples, bool hdr, bool sampleTexture, bool alpha) {
    // Settled before the comparison, so asking for a sample texture with 0 samples matches the
    // plain target already made.
    sampleTexture = sampleTexture && samples > 0;
    const bool packed = hdr && !alpha;
    // Callers can ask every frame: nothing is made again while the request stays the same. The
    // framebuffer test keeps a released target from matching.
    if (width == m_width && height == m_height && samples == m_samples && hdr == m_hdr &&
        sampleTexture == m_sampleTextureWanted && packed == m_packed && m_drawFbo) {
        return true;
    }
    // Has to come before the fields are stored, because it resets the size and sample count.
    Release();
    m_width = width;
    m_height = height;
    m_samples = samples;
    m_hdr = hdr;
    m_sampleTextureWanted = sampleTexture;
    m_packed = packed;
    // Packed floats halve the colour's memory (four samples of 64-bit colour are 30 MB at 1280 x 720) at
    // the same speed. Post-processing that reads the samples itself needs no resolved copy.
    if (!sampleTexture) {
        // A resolve copies between the same formats only (OpenGL ES).
        // A resolve needs the same format on both sides, so only an image drawn directly is BGRA.
        m_colorTexture = MakeColorTexture(width, height, ColorFormat(hdr, packed), !m_es && samples <= 0);
    }
    glGenFramebuffers(1, &m_drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    glGenRenderbuffers(1, &m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    if (samples > 0) {
        // Depth gets the same sample count as colour, or the framebuffer would be incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, kDepthFormat, width, height);
        const GLenum format = ColorFormat(hdr, packed);
        if (sampleTexture) {
            glGenTextures(1, &m_sampleTexture);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_sampleTexture);
            // GL_TRUE asks for fixed sample locations, which GL requires of a multisampled texture
            // that shares a framebuffer with a renderbuffer, here the depth.
            glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, format, width, height, GL_TRUE);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                                   m_sampleTexture, 0);
        } else {
            glGenRenderbuffers(1, &m_colorBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
        }
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, kDepthFormat, width, height);
        // Without samples the scene is drawn straight into the texture that is read later, so no
        // resolve is needed.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    bool ok = Complete("scene");
    if (samples > 0 && !sampleTexture) {
        glGenFramebuffers(1, &m_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
        // Complete is called first, so a bad resolve framebuffer is logged even when the scene one
        // has already failed.
        ok = Complete("resolve") && ok;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // Drops whatever was made, so the next Ensure with the same request starts afresh instead
        // of reporting success.
        Release();
    }
    return ok;
}

void GlRenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    glViewport(0, 0, m_width, m_height);
}

// Does nothing where the scene was drawn into a texture directly or its samples are read.
// Otherwise the blit merges each pixel's samples, with both rectangles the same size as a
// multisampled source demands. Framebuffer 0 is bound afterwards, so the caller binds its output
// again.
void GlRenderTarget::Resolve() const {
    if (m_samples > 0 && m_resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// HDR buffers use RGBA16F, never the packed format, and there is no depth attachment. Framebuffer
// 0 is left bound.
GlColorBuffer CreateColorBuffer(int width, int height, bool hdr) {
    GlColorBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.texture = MakeColorTexture(width, height, ColorFormat(hdr, false));
    glGenFramebuffers(1, &buffer.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, buffer.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return buffer;
}

// Clearing the struct zeroes its names, so destroying the same buffer twice deletes nothing more.
void DestroyColorBuffer(GlColorBuffer& buffer) {
    glDeleteFramebuffers(1, &buffer.fbo);
    glDeleteTextures(1, &buffer.texture);
    buffer = {};
}

}
