/*
 * Bakes a TrueType file into a white atlas with glyph coverage in alpha, then turns UTF-8 text
 * into quads over that atlas. Loading divides every glyph measure by the bake height, so layout
 * works in ems and needs neither the font file nor the bake size again. Loading and layout share
 * the character range below: a glyph's index is its code point minus the first character. The
 * library at the end keeps one font per style and searches its folders on the first request.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kFirstChar = 32;
// 32 + 224 = 256, so the last baked code point is 255.
constexpr int kCharCount = 224;
constexpr int kAtlasWidth = 1024;
/// Heights tried in turn; the smallest that holds every glyph is kept (texels).
constexpr int kAtlasHeights[] = {256, 384, 512, 640, 768, 896, 1024};

/// Next code point of UTF-8 text; malformed bytes give '?'.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). At least one byte is consumed per call, which is what lets the loop
    // in Layout end.
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) {
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        return '?';
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
    // bytes. For C3 A9 that gives 3, then (3 << 6) | 0x29 = 233.
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so a newline after a truncated
        // character still ends the line.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return '?';
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    return cp;
}

}

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, float bakePixelHeight) {
    std::ifstream in(file, std::ios::binary);
    // stb_truetype keeps a pointer into these bytes, so they must outlive every use of info below.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) == 0) {
        Log::Error("Font: cannot read '" + file.string() + "'");
        return nullptr;
    }
    // Pack first without pixels, so a tight atlas costs one rasterisation of the glyphs.
    std::vector<unsigned char> coverage;
    // Starts zeroed: a glyph that finds no room keeps no size and no advance.
    std::vector<stbtt_packedchar> packed(kCharCount);
    std::vector<stbrp_rect> rects(kCharCount);
    int atlasHeight = 0;
    for (int height : kAtlasHeights) {
        stbtt_pack_context pack;
        if (stbtt_PackBegin(&pack, nullptr, kAtlasWidth, height, 0, 2, nullptr) == 0) {
            return nullptr;
        }
        stbtt_pack_range range{};
        range.font_size = bakePixelHeight;
        range.first_unicode_codepoint_in_range = kFirstChar;
        range.num_chars = kCharCount;
        range.chardata_for_range = packed.data();
        const int count = stbtt_PackFontRangesGatherRects(&pack, &info, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), count);
        bool all = true;
        for (int i = 0; i < count; ++i) {
            all = all && rects[static_cast<std::size_t>(i)].was_packed != 0;
        }
        const bool last = height == kAtlasHeights[std::size(kAtlasHeights) - 1];
        if (all || last) {
            if (!all) {
                Log::Warning("Font: '" + file.string() + "' did not fit its atlas; some glyphs are missing");
            }
            // Zeroed here because packing began without pixels and rendering writes only inside
            // the glyph rectangles.
            coverage.assign(static_cast<std::size_t>(kAtlasWidth * height), 0);
            pack.pixels = coverage.data();
            // Fills packed as well as the pixels, so it has to run before the context ends and
            // with the height that is kept.
            stbtt_PackFontRangesRenderIntoRects(&pack, &info, &range, 1, rects.data());
            stbtt_PackEnd(&pack);
            atlasHeight = height;
            break;
        }
        stbtt_PackEnd(&pack);
    }

    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<Font> font(new Font());
    auto atlas = std::make_shared<Image>();
    atlas->width = kAtlasWidth;
    atlas->height = atlasHeight;
    atlas->rgba.resize(coverage.size() * 4);
    for (std::size_t p = 0; p < coverage.size(); ++p) {
        atlas->rgba[p * 4 + 0] = atlas->rgba[p * 4 + 1] = atlas->rgba[p * 4 + 2] = 255;
        atlas->rgba[p * 4 + 3] = coverage[p];
    }
    atlas->version = 1;
    // Text meshes sample the atlas on the GPU; nothing reads its pixels back.
    atlas->releaseAfterUpload = true;
    font->m_atlas = atlas;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakePixelHeight);
    font->m_ascent = static_cast<float>(ascent) * scale / bakePixelHeight;
    // The descent is negative below the baseline, so subtracting it adds. With ascent 1900,
    // descent -500 and gap 0 the scale is bake height / 2400, giving an ascent of about 0.79 and a
    // line height of 1.
    font->m_lineHeight = static_cast<float>(ascent - descent + gap) * scale / bakePixelHeight;
    const float inv = 1.0f / bakePixelHeight;
    font->m_glyphs.resize(kCharCount);
    for (int c = 0; c < kCharCount; ++c) {
        // The pen restarts at zero for each glyph, so the x that comes back is the glyph's
        // advance.
        float x = 0.0f, y = 0.0f;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), kAtlasWidth, atlasHeight, c, &x, &y, &q, 0);
        font->m_glyphs[static_cast<std::size_t>(c)] = {q.x0 * inv, q.y0 * inv, q.x1 * inv, q.y1 * inv,
                                                       q.s0,       q.t0,       q.s1,       q.t1,
                                                       x * inv};
    }
    return font;
}

// Works in two passes: glyphs are first placed left-aligned from a top-left origin, then shifted
// once the widest line is known.
TextLayout Font::Layout(std::string_view text, TextAnchor anchor, TextAlignment alignment, float lineSpacing) const {
    TextLayout layout;
    struct Line {
        // Index into layout.glyphs, not into the text: spaces produce no quad.
        std::size_t first = 0;
        float width = 0.0f;
    };
    // Starting with one line gives empty text the height of a line and a width of 0.
    std::vector<Line> lines(1);
    const float step = m_lineHeight * lineSpacing;
    float penX = 0.0f;
    int row = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = NextCodePoint(text, i);
        // Line breaks are handled before the range test, which would turn them into '?'.
        if (cp == '\n') {
            lines.back().width = penX;
            lines.push_back({layout.glyphs.size(), 0.0f});
            penX = 0.0f;
            ++row;
            continue;
        }
        if (cp == '\r') {
            continue;
        }
        if (cp < kFirstChar || cp >= static_cast<std::uint32_t>(kFirstChar + kCharCount)) {
            cp = '?';
        }
        const Glyph& g = m_glyphs[cp - kFirstChar];
        // Layout has y up while glyph offsets have y down, hence the subtraction and the swapped y
        // and v below. With ascent 0.8, a first-row glyph from -0.7 to 0 spans -0.8 to -0.1.
        const float baseline = -m_ascent - static_cast<float>(row) * step;
        if (g.x1 > g.x0) {
            layout.glyphs.push_back({{penX + g.x0, baseline - g.y1}, {penX + g.x1, baseline - g.y0},
                                     {g.u0, g.v1}, {g.u1, g.v0}});
        }
        penX += g.advance;
    }
    lines.back().width = penX;

    float width = 0.0f;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    // Spacing applies only between lines: three lines of 1.2 at spacing 1.5 give 1.2 + 2 * 1.8 =
    // 4.8.
    const float height = m_lineHeight + static_cast<float>(lines.size() - 1) * step;
    layout.size = {width, height};
    // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, so column 1 and
    // row 2, moving the block left by half its width and up by its full height.
    const int column = static_cast<int>(anchor) % 3;
    const int anchorRow = static_cast<int>(anchor) / 3;
    const float offsetX = -width * 0.5f * static_cast<float>(column);
    const float offsetY = height * 0.5f * static_cast<float>(anchorRow);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t end = l + 1 < lines.size() ? lines[l + 1].first : layout.glyphs.size();
        const float slack = width - lines[l].width;
        const float align = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? slack * 0.5f : slack;
        for (std::size_t g = lines[l].first; g < end; ++g) {
            const Vector2 shift(offsetX + align, offsetY);
            layout.glyphs[g].min += shift;
            layout.glyphs[g].max += shift;
        }
    }
    return layout;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> searchDirs) : m_dirs(std::move(searchDirs)) {
    // Added last, so a face in one of the caller's folders wins over the system's.
    m_dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
}

std::shared_ptr<const Font> FontLibrary::Get(FontStyle style) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!m_tried[i]) {
        // Set before the search, so a missing face costs one search and is not logged on every
        // call.
        m_tried[i] = true;
        const char* file = i == 1 ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        for (const auto& dir : m_dirs) {
            std::error_code ec;
            if (std::filesystem::exists(dir / file, ec)) {
                m_fonts[i] = Font::Load(dir / file);
                break;
            }
        }
        if (!m_fonts[i]) {
            Log::Error(std::string("FontLibrary: no ") + file + " found; text is not drawn");
        }
    }
    return m_fonts[i];
}

}
