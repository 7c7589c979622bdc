#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Where the text block sits relative to its origin.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
/// How the lines of a block line up with each other.
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold };

/// One glyph of laid-out text: a rectangle in ems (y up, relative to the anchor) and its atlas uvs.
struct GlyphQuad {
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 uvMin{0.0f};
    Vector2 uvMax{0.0f};
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    /// Width and height of the block, in ems.
    Vector2 size{0.0f};
};

/// A TrueType font baked once into an atlas (Latin-1), laid out on the CPU. The atlas is white with the
/// glyph coverage in alpha, so it tints like any sprite.
class Font {
public:
    /// Null with a log line when the file is missing or not a font.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file, float bakePixelHeight = 56.0f);

    const ImageRef& atlas() const { return m_atlas; }
    /// Distance between baselines, in ems.
    float lineHeight() const { return m_lineHeight; }
    /// UTF-8 text; "\n" breaks lines; characters outside Latin-1 show as "?".
    TextLayout Layout(std::string_view text, TextAnchor anchor = TextAnchor::UpperLeft,
                      TextAlignment alignment = TextAlignment::Left, float lineSpacing = 1.0f) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;   // offsets from the pen in ems, y down
        float u0, v0, u1, v1;
        float advance;          // ems
    };
    Font() = default;

    ImageRef m_atlas;
    std::vector<Glyph> m_glyphs;  // code points 32..255
    float m_ascent = 0.8f;
    float m_lineHeight = 1.2f;
};

/// The DejaVu faces, loaded on first use from the asset folder's fonts/ or the system's DejaVu folder.
class FontLibrary {
public:
    explicit FontLibrary(std::vector<std::filesystem::path> searchDirs = {});
    /// Null (logged once) when no file of that face is found.
    std::shared_ptr<const Font> Get(FontStyle style);

private:
    std::vector<std::filesystem::path> m_dirs;
    std::shared_ptr<const Font> m_fonts[2];
    bool m_tried[2] = {false, false};
};

}
