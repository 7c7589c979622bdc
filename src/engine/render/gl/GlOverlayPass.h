#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

/// Draws a DrawList2D over the finished image: pixels from the top-left, clip rectangles as scissor.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    bool Init(bool es);
    /// Returns the number of draw calls made.
    int Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures);

    /// Pixels the last Draw blended: the area of its triangles inside the screen and their clip rectangles.
    std::int64_t blendedPixels() const { return m_blendedPixels; }

    /// True if sampling `image` bilinearly at `uv` gives opaque white: the four texels around it are white.
    static bool WhiteAt(const Image& image, Vector2 uv);

private:
    /// Triangles of one command drawn with one program, in the list's order.
    struct Run {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        std::size_t command = 0;
        bool sampled = true;
        /// The image is drawn smaller than it is and needs its mipmaps; otherwise the pass samples level 0
        /// bilinearly, which gives the same pixels for half the texel reads on a software rasteriser.
        bool shrunk = false;
    };
    /// Splits each command into runs: triangles that sample one white texel of their image (shapes that
    /// share the text's atlas) are plain colour and skip the texture fetch, the larger part of a
    /// software rasteriser's cost for the interface. Triangles that land nowhere on the screen or in their
    /// clip rectangle are left out.
    void Split(const DrawList2D& list, int width, int height);

    /// Keyed by whether commands sample an image.
    GlProgramVariants m_programs;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    /// Bilinear, no mipmaps: for images drawn at their own size or larger (text, mostly).
    GLuint m_unfiltered = 0;
    std::vector<std::uint32_t> m_indices;
    std::vector<Run> m_runs;
    /// The last answer of WhiteAt, since the shapes of a frame all name the same texel.
    const Image* m_whiteImage = nullptr;
    std::uint32_t m_whiteVersion = 0;
    Vector2 m_whiteUv{-1.0f};
    bool m_whiteAnswer = false;
    std::int64_t m_blendedPixels = 0;
};

}
