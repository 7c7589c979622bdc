/*
 * Turns UTF-8 text into positioned glyphs and searches for the largest size that fits a box.
 * LayoutText decodes the text, splits it at newlines, lets BreakParagraph append the lines of each
 * paragraph, then walks the lines to place a pen position for each visible character. Measuring
 * and placing both add up FontAtlas advances at the same pixelSize, so line widths match the
 * placed glyphs. BestFitSize repeats the whole layout for each size it tries.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

struct Line {
    std::u32string text;
    float width = 0.0f;
};

// Each advance also gets the following character, or 0 at the end, so a string's width need not
// equal the sum of its parts measured apart.
float Width(const FontAtlas& fonts, const TextStyle& style, std::u32string_view text) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += fonts.Advance(style.fontStyle, style.pixelSize, text[i], i + 1 < text.size() ? text[i + 1] : 0);
    }
    return width;
}

// Trailing spaces stay in a line's text but not in its width, so they neither force a break nor
// shift centred or right-aligned text.
std::u32string_view TrimEnd(std::u32string_view s) {
    while (!s.empty() && s.back() == U' ') {
        s.remove_suffix(1);
    }
    return s;
}

/// Greedy breaking of one paragraph: at spaces when possible, inside a word when it alone is too wide.
void BreakParagraph(const FontAtlas& fonts, const TextStyle& style, std::u32string_view paragraph, float maxWidth,
                    std::vector<Line>& out) {
    if (!style.wrap || maxWidth <= 0.0f) {
        out.push_back({std::u32string(paragraph), Width(fonts, style, TrimEnd(paragraph))});
        return;
    }
    std::u32string current;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        // A word is taken together with the spaces after it, so joining words again restores the
        // original spacing.
        std::size_t end = i;
        while (end < paragraph.size() && paragraph[end] != U' ') {
            ++end;
        }
        while (end < paragraph.size() && paragraph[end] == U' ') {
            ++end;
        }
        std::u32string_view word = paragraph.substr(i, end - i);
        std::u32string candidate = current + std::u32string(word);
        if (current.empty() || Width(fonts, style, TrimEnd(candidate)) <= maxWidth) {
            current = std::move(candidate);
        } else {
            out.push_back({current, Width(fonts, style, TrimEnd(current))});
            current = std::u32string(word);
        }
        // A single word wider than the line is cut where it overflows.
        while (Width(fonts, style, TrimEnd(current)) > maxWidth && TrimEnd(current).size() > 1) {
            std::size_t fit = 1;
            while (fit + 1 < current.size() && Width(fonts, style, std::u32string_view(current).substr(0, fit + 1)) <= maxWidth) {
                ++fit;
            }
            out.push_back({current.substr(0, fit), Width(fonts, style, std::u32string_view(current).substr(0, fit))});
            current.erase(0, fit);
        }
        i = end;
    }
    // Runs for an empty paragraph too, so a blank line still takes up its height.
    out.push_back({current, Width(fonts, style, TrimEnd(current))});
}

}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut short by the end of the text counts as malformed. For a valid one, C3 A9
        // gives (3 << 6) | 0x29 = U+00E9.
        bool valid = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Steps over one byte only, so a good character right after a broken lead byte is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayoutResult LayoutText(const FontAtlas& fonts, std::string_view text, const TextStyle& style, Vector2 box) {
    TextLayoutResult result;
    const std::u32string decoded = DecodeUtf8(text);
    std::vector<Line> lines;
    std::size_t start = 0;
    // The <= gives empty text, and text ending in a newline, a last empty line. That keeps lines
    // from being empty, which the lines.size() - 1 below depends on.
    while (start <= decoded.size()) {
        std::size_t end = decoded.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = decoded.size();
        }
        std::u32string_view paragraph = std::u32string_view(decoded).substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') {
            paragraph.remove_suffix(1);
        }
        BreakParagraph(fonts, style, paragraph, box.x, lines);
        start = end + 1;
    }
    const FontAtlas::LineMetrics metrics = fonts.Metrics(style.fontStyle, style.pixelSize);
    const float advance = metrics.lineHeight() * style.lineSpacing;
    // lineSpacing affects only the distance between baselines: three lines with advance 20, ascent
    // 15 and descent 5 make 2 * 20 + 20 = 60.
    const float blockHeight = static_cast<float>(lines.size() - 1) * advance + metrics.ascent + metrics.descent;
    float top = 0.0f;
    switch (AnchorRow(style.alignment)) {
    case 1:
        top = (box.y - blockHeight) * 0.5f;
        break;
    case 2:
        top = box.y - blockHeight;
        break;
    default:
        break;
    }
    result.lineCount = static_cast<int>(lines.size());
    result.size.y = blockHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        result.size.x = std::max(result.size.x, line.width);
        float x = 0.0f;
        switch (AnchorColumn(style.alignment)) {
        case 1:
            x = (box.x - line.width) * 0.5f;
            break;
        case 2:
            x = box.x - line.width;
            break;
        default:
            break;
        }
        const float baseline = top + metrics.ascent + static_cast<float>(l) * advance;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const char32_t cp = line.text[i];
            // Spaces and tabs move the pen but produce no glyph.
            if (cp != U' ' && cp != U'\t') {
                result.glyphs.push_back({cp, {x, baseline}});
            }
            x += fonts.Advance(style.fontStyle, style.pixelSize, cp, i + 1 < line.text.size() ? line.text[i + 1] : 0);
        }
    }
    return result;
}

int BestFitSize(const FontAtlas& fonts, std::string_view text, TextStyle style, Vector2 box, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    auto fits = [&](int size) {
        style.pixelSize = size;
        const TextLayoutResult layout = LayoutText(fonts, text, style, box);
        // Half a pixel of slack absorbs rounding in the box size and the summed advances.
        return layout.size.x <= box.x + 0.5f && layout.size.y <= box.y + 0.5f;
    };
    int lo = minSize, hi = maxSize;
    if (!fits(lo)) {
        return minSize;
    }
    while (lo < hi) {
        // lo is always a size that fits. Rounding up matters when two sizes remain: with 12 and
        // 13, rounding down would try 12 again and never finish. The search expects that once a
        // size is too large, bigger ones are too.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

}
