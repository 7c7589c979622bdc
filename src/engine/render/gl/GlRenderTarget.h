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
    /// `sampleTexture`: keep multisampled colour in a texture that post-processing reads sample by sample,
    /// with no resolved copy (colorTexture() is then 0). Without `alpha`, HDR colour is packed in 32 bits a
    /// sample (11-11-10 bit floats) instead of 64.
    bool Ensure(int width, int height, int samples, bool hdr, bool sampleTexture, bool alpha);
    /// OpenGL ES keeps 8-bit colour in RGBA order; desktop GL stores it as BGRA, the order a software
    /// rasteriser's fast copy reads.
    void SetEs(bool es) { m_es = es; }
    void BindForDrawing() const;
    /// Makes the drawn image available as colorTexture() (a blit when multisampled).
    void Resolve() const;
    GLuint colorTexture() const { return m_colorTexture; }
    /// The multisampled colour as a texture, or 0 when it is a renderbuffer or not multisampled.
    GLuint sampleTexture() const { return m_sampleTexture; }
    int samples() const { return m_samples; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool hdr() const { return m_hdr; }
    /// HDR colour in the packed format, whose blue has 5 bits of mantissa: smooth gradients want dithering.
    bool packed() const { return m_packed; }

private:
    void Release();

    GLuint m_drawFbo = 0;
    GLuint m_colorBuffer = 0;  // multisampled renderbuffer, when samples > 0
    GLuint m_sampleTexture = 0; // or multisampled texture
    GLuint m_depthBuffer = 0;
    GLuint m_resolveFbo = 0;
    GLuint m_colorTexture = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = -1;
    bool m_hdr = false;
    bool m_sampleTextureWanted = false;
    bool m_packed = false;
    bool m_es = false;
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
