#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/GlOverlayPassDamage.h"
#include "engine/render/gl/GlOverlayPassLayer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

/// Draws a DrawList2D over the finished image: pixels from the top-left, clip rectangles as scissor.
/// Layered, it keeps the interface in a GlOverlayLayer, draws again only where the list changed since the
/// last frame and adds the layer to the screen: cheaper where every blended pixel costs CPU time.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    bool Init(bool es);
    /// Returns the number of draw calls made. `layered` asks for the layer; where it cannot be made the
    /// list is drawn directly (said once in the log).
    int Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures, bool layered = false);

    /// Pixels the last Draw blended: the area of its triangles inside the screen and their clip rectangles,
    /// drawn directly; through the layer, what was drawn into it again plus the layer's copy to the screen.
    std::int64_t blendedPixels() const { return m_blendedPixels; }
    /// Of those, the area of triangles the last Draw drew into the layer again: 0 when nothing changed.
    std::int64_t redrawnPixels() const { return m_redrawnPixels; }
    /// The last Draw went through the layer.
    bool layered() const { return m_layered; }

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
        /// Where its command may draw, and the bounds of its triangles there.
        PixelRect box;
        PixelRect bounds;
    };
    /// Part of a run drawn into the layer again: its triangles that touch one changed rectangle.
    struct Redraw {
        std::size_t run = 0;
        std::size_t rect = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    /// Splits each command into runs: triangles that sample one white texel of their image (shapes that
    /// share the text's atlas) are plain colour and skip the texture fetch, the larger part of a
    /// software rasteriser's cost for the interface. Triangles that land nowhere on the screen or in their
    /// clip rectangle are left out.
    void Split(const DrawList2D& list, int width, int height);
    /// Has the layer at this size, or says once why not.
    bool MakeLayer(int width, int height);
    int DrawLayered(const DrawList2D& list, int width, int height, GlTextureCache& textures);
    /// Picks, per changed rectangle, the triangles of each run that touch it into `m_layerIndices`.
    void PickRedraws(const DrawList2D& list, const std::vector<PixelRect>& rects);
    void Upload(const DrawList2D& list, const std::vector<std::uint32_t>& indices);
    void BeginRuns(int width, int height);
    bool DrawRun(const DrawList2D& list, const Run& run, std::uint32_t firstIndex, std::uint32_t indexCount,
                 const PixelRect& scissor, int height, GlTextureCache& textures);

    /// Keyed by whether commands sample an image.
    GlProgramVariants m_programs;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    /// Bilinear, no mipmaps: for images drawn at their own size or larger (text, mostly).
    GLuint m_unfiltered = 0;
    std::vector<std::uint32_t> m_indices;
    std::vector<Run> m_runs;
    /// Per triangle of `m_indices`, the pixels it can touch.
    std::vector<PixelRect> m_triangleBounds;
    GlOverlayLayer m_layer;
    bool m_layerReady = false;
    OverlayDamage m_damage;
    /// The size at which the layer could not be made: tried again only at another size.
    int m_failedWidth = -1;
    int m_failedHeight = -1;
    /// An interface that changes all over, frame after frame (an animated menu), costs its whole list and
    /// the copy through the layer: after this many such frames in a row it is drawn directly for a while.
    static constexpr int kMostWholeRedraws = 4;
    static constexpr int kDirectFrames = 60;
    int m_wholeRedraws = 0;
    int m_directFrames = 0;
    std::vector<PixelRect> m_rects;
    std::vector<Redraw> m_redraws;
    std::vector<std::uint32_t> m_layerIndices;
    CellGrid m_copyCells;
    std::vector<PixelRect> m_copyRects;
    GlProgram* m_current = nullptr;
    /// The last answer of WhiteAt, since the shapes of a frame all name the same texel.
    const Image* m_whiteImage = nullptr;
    std::uint32_t m_whiteVersion = 0;
    Vector2 m_whiteUv{-1.0f};
    bool m_whiteAnswer = false;
    std::int64_t m_blendedPixels = 0;
    std::int64_t m_redrawnPixels = 0;
    bool m_layered = false;
};

}
