#pragma once

// Breaking a text into lines and placing its glyphs in a box, in pixels at the size it is drawn.

#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextStyle {
    /// Em size, pixels.
    int pixelSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines at spaces (or inside a word too long for a line) to fit the box's width.
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Em size the glyphs are rasterised at and scaled from, pixels; 0: `pixelSize`. A text whose size
    /// animates draws from a few steps of size (`FontAtlas::AnimatedRasterSize`) instead of one raster per
    /// frame, which would fill the glyph atlas with sizes shown once.
    int rasterSize = 0;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    /// Pen position on the baseline, pixels from the box's top-left, y down.
    Vector2 pen{0.0f};
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    /// Width of the widest line and height of the block, pixels.
    Vector2 size{0.0f};
    int lineCount = 0;
};

/// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

/// Places the glyphs of `text` in a box of `box` pixels (width, height) by the style's alignment.
TextLayoutResult LayoutText(const FontAtlas& fonts, std::string_view text, const TextStyle& style, Vector2 box);

/// The largest pixel size from `minSize` to `maxSize` at which the text fits the box; `minSize` when none does.
int BestFitSize(const FontAtlas& fonts, std::string_view text, TextStyle style, Vector2 box, int minSize, int maxSize);

}
