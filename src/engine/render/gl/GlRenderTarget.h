#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

/// The off-screen image a camera draws into: colour and depth, multisampled or not, with the resolved
/// colour as a texture for post-processing.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    /// Recreates the buffers only when size, samples or format change. False if the driver refuses.
    bool Ensure(int width, int height, int samples, bool hdr);
    void BindForDrawing() const;
    /// Makes the drawn image available as colorTexture() (a blit when multisampled).
    void Resolve() const;
    GLuint colorTexture() const { return m_colorTexture; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool hdr() const { return m_hdr; }

private:
    void Release();

    GLuint m_drawFbo = 0;
    GLuint m_colorBuffer = 0;  // multisampled renderbuffer, when samples > 0
    GLuint m_depthBuffer = 0;
    GLuint m_resolveFbo = 0;
    GLuint m_colorTexture = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = -1;
    bool m_hdr = false;
};

/// A colour texture with its framebuffer (bloom levels).
struct GlColorBuffer {
    GLuint fbo = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};
GlColorBuffer CreateColorBuffer(int width, int height, bool hdr);
void DestroyColorBuffer(GlColorBuffer& buffer);

}
