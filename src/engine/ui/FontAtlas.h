#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::ui {

/// The fonts (DejaVu Sans, regular and bold) and one atlas image that holds every glyph drawn so far, at
/// the pixel sizes they were asked for, plus a white block that plain shapes sample, so shapes and text
/// share one image and few draw commands. Glyphs are rasterised on first use.
class FontAtlas {
public:
    struct LineMetrics {
        /// Pixels above the baseline.
        float ascent = 0.0f;
        /// Pixels below the baseline (positive).
        float descent = 0.0f;
        /// Extra pixels between lines.
        float lineGap = 0.0f;
        float lineHeight() const { return ascent + descent + lineGap; }
    };
    struct Glyph {
        /// From the pen on the baseline to the glyph's top-left, pixels, y down.
        Vector2 offset{0.0f};
        /// Pixels; zero for blanks.
        Vector2 size{0.0f};
        /// u0, v0 (top-left), u1, v1 in the atlas.
        Vector4 uv{0.0f};
    };

    /// Texels a side. Home's texts fill about a quarter of this; the image and its texture (with mipmaps)
    /// cost 1 and 1.3 MiB at this size, four times that at the next, to which it grows when it must.
    static constexpr int kInitialSize = 512;
    static constexpr int kMaximumSize = 2048;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Loads a TrueType file for a style; false (logged) when it cannot.
    bool Load(FontStyle style, const std::filesystem::path& file);
    /// Loads DejaVu Sans and DejaVu Sans Bold from `assetsDir`/fonts, else from the system's font folder.
    bool LoadDefaults(const std::filesystem::path& assetsDir);
    /// True when some font is loaded for the style (bold falls back to regular).
    bool HasFont(FontStyle style) const;

    LineMetrics Metrics(FontStyle style, int pixelSize) const;
    /// Pen advance in pixels from `codepoint` to `next` (0 when last), kerning included.
    float Advance(FontStyle style, int pixelSize, char32_t codepoint, char32_t next) const;
    /// The glyph at a pixel size, rasterised now if new; null when the atlas is full this frame (it grows
    /// or starts over at the next BeginFrame) or no font is loaded.
    const Glyph* GetGlyph(FontStyle style, int pixelSize, char32_t codepoint);

    /// The em size, pixels, to rasterise a text at while its size animates: sizes up to
    /// `kLargestExactAnimatedPixels` as they are, larger ones the next step up of a ladder a quarter octave
    /// apart, so a glyph growing from 100 to 330 pixels takes 6 rasters instead of 230 (each up to 180x250
    /// texels); drawn scaled down by at most a sixth, they look the same in motion. Nothing animated is
    /// rasterised above `kLargestAnimatedRasterPixels`: "GO!" at 384 pixels takes two shelves of a 512 atlas
    /// and would double it for the few frames the countdown starts that large (and nearly transparent).
    static int AnimatedRasterSize(int pixelSize);
    static constexpr int kLargestExactAnimatedPixels = 48;
    static constexpr int kLargestAnimatedRasterPixels = 272;

    /// Call before building a frame's drawing: applies a pending growth or restart of the atlas. A full
    /// atlas whose glyphs drawn in the last frame take at most half of it starts over at its size.
    void BeginFrame();

    ImageRef image() const { return m_image; }
    /// A texel inside the white block, for plain colour.
    Vector2 whiteUv() const;
    std::size_t glyphCount() const { return m_glyphs.size(); }
    int width() const { return m_image->width; }

private:
    struct Face;
    struct Entry {
        Glyph glyph;
        int px = 0, py = 0, pw = 0, ph = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    /// The face and glyph index that draw a code point in a style, falling back to regular, then to "?".
    std::pair<const Face*, int> Resolve(FontStyle style, char32_t codepoint) const;
    float MeasureAdvance(FontStyle style, int pixelSize, char32_t codepoint, char32_t next) const;
    bool Allocate(int w, int h, int& x, int& y);
    void Reset(int size);
    void UpdateUv(Entry& entry) const;

    std::unique_ptr<Face> m_faces[2];
    std::shared_ptr<engine::Image> m_image;
    std::unordered_map<std::uint64_t, Entry> m_glyphs;
    /// Pen advances by style, size, code point and next code point: kerning lookups are slow.
    mutable std::unordered_map<std::uint64_t, float> m_advances;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    bool m_full = false;
    /// The glyphs refused since the atlas filled, and their texels (padding included).
    std::vector<std::uint64_t> m_refused;
    std::int64_t m_refusedArea = 0;
    /// Counts BeginFrame calls.
    std::uint64_t m_frame = 0;
    /// The frame the atlas last started over at its own size, to grow if that frame fills it again.
    std::uint64_t m_restartedAtFrame = ~std::uint64_t(0);
};

}
