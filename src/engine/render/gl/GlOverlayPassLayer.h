#pragma once

#include "engine/render/gl/GlOverlayPassDamage.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine::gl {

/// The interface kept in a texture of the screen's size between frames, premultiplied: drawing with the
/// overlay's blend over transparent black leaves colour times coverage in rgb and coverage in alpha, so
/// adding it with ONE, ONE_MINUS_SRC_ALPHA gives what drawing each triangle on the screen gives.
/// On desktop GL the texture is B8G8R8A8, and the copy is axis-aligned rectangles of two triangles that
/// read it texel for texel: a software rasteriser copies those with its fast 8-bit path.
class GlOverlayLayer {
public:
    /// The copy covers the cells of this many pixels square, from the screen's top-left, that hold
    /// interface pixels. Any rectangle keeps a software rasteriser's 64-pixel tile on its fast path, so the
    /// cells can be smaller than its tiles: at 16 a level's display copies 270k pixels instead of 360k,
    /// measured 0.3 ms less CPU a copy than whole tiles; smaller cells save little more for many more
    /// rectangles.
    static constexpr int kCell = 16;

    GlOverlayLayer() = default;
    ~GlOverlayLayer();
    GlOverlayLayer(const GlOverlayLayer&) = delete;
    GlOverlayLayer& operator=(const GlOverlayLayer&) = delete;

    bool Init(bool es);
    /// Has a layer of this size to draw into; false if the context cannot make one. `remade` says its
    /// pixels are new (transparent), so everything has to be drawn into it again.
    bool Ensure(int width, int height, bool& remade);
    /// Binds the layer as the target and clears `rect` to transparent, leaving the scissor on it.
    void BeginRect(const PixelRect& rect);
    /// Adds the layer over the bound framebuffer in `rects`; returns the pixels blended.
    std::int64_t Composite(const std::vector<PixelRect>& rects);
    void Release();

private:
    bool m_es = false;
    GlProgram m_program;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    GLuint m_sampler = 0;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_vertices;
};

}
