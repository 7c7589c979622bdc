/*
 * Turns font outlines into texels of one shared RGBA image and supplies the measurements for
 * laying text out. GetGlyph looks a glyph up by style, size and code point; on a miss it finds a
 * face through Resolve, takes room from Allocate and writes the coverage into the image. Allocate
 * fills horizontal shelves from the top down and frees nothing, so a glyph without room is
 * refused, and the next BeginFrame either empties the image or doubles it. Metrics and Advance use
 * the same faces but leave the image alone, so they work while the atlas is full.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::ui {
namespace {

// Empty texels kept to the left of and above each glyph, so linear filtering at its edge does not
// pick up a neighbour.
constexpr int kPadding = 2;
constexpr int kWhiteBlock = 4;
constexpr int kLargestGlyphPixels = 512;

// Packs the style from bit 56, the size from bit 32 and the code point below: style 1, size 16 and
// 'A' (65) give 0x0100001000000041. Load reads the style back with a shift by 56, so the two must
// change together.
std::uint64_t Key(FontStyle style, int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(style) << 56) | (static_cast<std::uint64_t>(pixelSize) << 32) |
           static_cast<std::uint64_t>(codepoint);
}

}

// The font file's bytes and stb_truetype's view of them. `info` points into `data`, so the bytes
// must stay unchanged for as long as the face is used.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Pixels per font unit, with the em square mapped to `pixelSize`: in a font of 2048 units per
    // em, 1024 units at size 16 come to 8 pixels.
    float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
};

FontAtlas::FontAtlas() : m_image(std::make_shared<engine::Image>()) {
    Reset(kInitialSize);
}

// Defined here because destroying the faces needs the complete Face type, which the header only
// declares.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(FontStyle style, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("font " + file.string() + " cannot be opened");
        return false;
    }
    // The face is built aside and stored only once it has parsed, so a failed load leaves the
    // style's earlier face in place.
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file has no bytes to inspect, so it goes straight to the error path through -1.
    const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Error("font " + file.string() + " is not a TrueType font");
        return false;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    m_faces[static_cast<int>(style)] = std::move(face);
    // Cached advances may have been measured with the fallback face or with its "?", so they are
    // dropped for both styles.
    m_advances.clear();
    // Glyphs of the style drawn before came from the fallback face.
    std::erase_if(m_glyphs, [style](const auto& entry) { return (entry.first >> 56) == static_cast<std::uint64_t>(style); });
    return true;
}

// The choice between the two folders rests on existence alone: a file in `assetsDir` that fails to
// parse is not replaced by the system's.
bool FontAtlas::LoadDefaults(const std::filesystem::path& assetsDir) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu";
    bool ok = true;
    for (auto [style, name] : {std::pair{FontStyle::Normal, "DejaVuSans.ttf"}, std::pair{FontStyle::Bold, "DejaVuSans-Bold.ttf"}}) {
        const std::filesystem::path own = assetsDir / "fonts" / name;
        std::error_code error;
        const bool haveOwn = !assetsDir.empty() && std::filesystem::exists(own, error);
        // Load stands before `&& ok` so that the bold font is still tried after the regular one
        // has failed.
        ok = Load(style, haveOwn ? own : system / name) && ok;
    }
    return ok;
}

bool FontAtlas::HasFont(FontStyle style) const {
    return m_faces[static_cast<int>(style)] || m_faces[0];
}

// stb_truetype reports a missing glyph as index 0, so the first face with a nonzero index wins.
// Failing both, "?" comes from the style's own face if loaded, else from the regular one. The face
// is null only when neither is loaded.
std::pair<const FontAtlas::Face*, int> FontAtlas::Resolve(FontStyle style, char32_t codepoint) const {
    for (const Face* face : {m_faces[static_cast<int>(style)].get(), m_faces[0].get()}) {
        if (face) {
            if (int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint))) {
                return {face, index};
            }
        }
    }
    const Face* face = m_faces[static_cast<int>(style)] ? m_faces[static_cast<int>(style)].get() : m_faces[0].get();
    if (!face) {
        return {nullptr, 0};
    }
    return {face, stbtt_FindGlyphIndex(&face->info, '?')};
}

FontAtlas::LineMetrics FontAtlas::Metrics(FontStyle style, int pixelSize) const {
    const Face* face = m_faces[static_cast<int>(style)] ? m_faces[static_cast<int>(style)].get() : m_faces[0].get();
    if (!face) {
        const float p = static_cast<float>(pixelSize);
        // Without a font the line is still one em high: at 20 pixels, 16 above the baseline and 4
        // below.
        return {p * 0.8f, p * 0.2f, 0.0f};
    }
    const float scale = face->Scale(pixelSize);
    // The font gives its descent as a negative number below the baseline; LineMetrics wants it
    // positive.
    return {static_cast<float>(face->ascent) * scale, static_cast<float>(-face->descent) * scale,
            static_cast<float>(face->lineGap) * scale};
}

float FontAtlas::Advance(FontStyle style, int pixelSize, char32_t codepoint, char32_t next) const {
    // 1 bit of style, 10 of size, 21 and 21 of the two code points.
    const std::uint64_t key = (static_cast<std::uint64_t>(style) << 63) |
                              (static_cast<std::uint64_t>(std::clamp(pixelSize, 0, 1023)) << 53) |
                              (static_cast<std::uint64_t>(codepoint & 0x1FFFFF) << 21) | static_cast<std::uint64_t>(next & 0x1FFFFF);
    if (auto it = m_advances.find(key); it != m_advances.end()) {
        return it->second;
    }
    // A miss costs up to two Resolve calls and a kerning lookup. The cache is emptied as a whole
    // once it holds more than 65536 entries, which bounds its memory without tracking use.
    const float advance = MeasureAdvance(style, pixelSize, codepoint, next);
    if (m_advances.size() > 65536) {
        m_advances.clear();
    }
    m_advances.emplace(key, advance);
    return advance;
}

float FontAtlas::MeasureAdvance(FontStyle style, int pixelSize, char32_t codepoint, char32_t next) const {
    auto [face, index] = Resolve(style, codepoint);
    if (!face) {
        return static_cast<float>(pixelSize) * 0.5f;
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    float total = static_cast<float>(advance);
    if (next != 0) {
        auto [nextFace, nextIndex] = Resolve(style, next);
        // Kerning pairs glyph indices of one font, so a pair split between the bold and the
        // fallback face gets none.
        if (nextFace == face) {
            total += static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, index, nextIndex));
        }
    }
    // Advance and kerning are summed in font units and scaled once; the result is not rounded to
    // whole pixels.
    return total * face->Scale(pixelSize);
}

int FontAtlas::AnimatedRasterSize(int pixelSize) {
    if (pixelSize <= kLargestExactAnimatedPixels) {
        return pixelSize;
    }
    for (int step = 1;; ++step) {
        // Each step multiplies by the fourth root of two and rounds up: 58, 68, 81, 96, 115 and so
        // on. A size of 100 thus gives 115, and 300 stops at the tenth step, 272, which is also
        // the cap.
        const int size = static_cast<int>(std::ceil(kLargestExactAnimatedPixels * std::exp2(step / 4.0)));
        if (size >= pixelSize || size >= kLargestAnimatedRasterPixels) {
            return std::min(size, kLargestAnimatedRasterPixels);
        }
    }
}

// The pointer leads into the map's own node, so adding glyphs does not move it. It ends when a
// Load of that style or a Reset removes the entry, and the uv behind it changes when the atlas
// grows.
const FontAtlas::Glyph* FontAtlas::GetGlyph(FontStyle style, int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, kLargestGlyphPixels);
    const std::uint64_t key = Key(style, pixelSize, codepoint);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
        it->second.lastUsedFrame = m_frame;
        return &it->second.glyph;
    }
    auto [face, index] = Resolve(style, codepoint);
    if (!face) {
        return nullptr;
    }
    const float scale = face->Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y down, so y0 is usually negative; it becomes the
    // glyph's offset as it is.
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
    Entry entry;
    entry.glyph.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    entry.pw = std::max(0, x1 - x0);
    entry.ph = std::max(0, y1 - y0);
    entry.glyph.size = {static_cast<float>(entry.pw), static_cast<float>(entry.ph)};
    // Blanks such as the space skip both allocation and drawing but are still cached, with a size
    // of zero.
    if (entry.pw > 0 && entry.ph > 0) {
        if (!Allocate(entry.pw, entry.ph, entry.px, entry.py)) {
            m_full = true;
            // A refused glyph may be asked for many times in a frame; it counts once, so that
            // BeginFrame gets the area really wanted.
            if (std::find(m_refused.begin(), m_refused.end(), key) == m_refused.end()) {
                m_refused.push_back(key);
                m_refusedArea += static_cast<std::int64_t>(entry.pw + kPadding) * (entry.ph + kPadding);
            }
            return nullptr;
        }
        std::vector<unsigned char> coverage(static_cast<std::size_t>(entry.pw * entry.ph));
        stbtt_MakeGlyphBitmap(&face->info, coverage.data(), entry.pw, entry.ph, entry.pw, scale, scale, index);
        for (int y = 0; y < entry.ph; ++y) {
            for (int x = 0; x < entry.pw; ++x) {
                const std::size_t at = (static_cast<std::size_t>(entry.py + y) * static_cast<std::size_t>(m_image->width) +
                                        static_cast<std::size_t>(entry.px + x)) * 4;
                // Only alpha is written. The colour channels keep the white that Reset gave them,
                // so the vertex colour alone tints the text.
                m_image->rgba[at + 3] = coverage[static_cast<std::size_t>(y * entry.pw + x)];
            }
        }
        ++m_image->version;
    }
    UpdateUv(entry);
    entry.lastUsedFrame = m_frame;
    return &m_glyphs.emplace(key, entry).first->second.glyph;
}

void FontAtlas::UpdateUv(Entry& entry) const {
    const float w = static_cast<float>(m_image->width), h = static_cast<float>(m_image->height);
    entry.glyph.uv = {static_cast<float>(entry.px) / w, static_cast<float>(entry.py) / h,
                      static_cast<float>(entry.px + entry.pw) / w, static_cast<float>(entry.py + entry.ph) / h};
}

// Finds room for w by h texels on the current shelf or a new one. After Reset, a 10 by 12 glyph
// lands at (6, 2) and leaves the shelf 14 high with its next free x at 16.
bool FontAtlas::Allocate(int w, int h, int& x, int& y) {
    const int size = m_image->width;
    if (w + kPadding > size || h + kPadding > size) {
        return false;
    }
    // The next shelf starts below the tallest glyph of this one. It stays open even if the height
    // check then fails, so a lower glyph may still fit there.
    if (m_shelfX + w + kPadding > size) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + kPadding > size) {
        return false;
    }
    x = m_shelfX + kPadding;
    y = m_shelfY + kPadding;
    m_shelfX += w + kPadding;
    m_shelfHeight = std::max(m_shelfHeight, h + kPadding);
    return true;
}

void FontAtlas::Reset(int size) {
    m_image->width = size;
    m_image->height = size;
    // White texels with zero alpha: linear filtering at glyph edges then blends towards white, not black.
    m_image->rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
    for (std::size_t i = 3; i < m_image->rgba.size(); i += 4) {
        m_image->rgba[i] = 0;
    }
    for (int y = 0; y < kWhiteBlock; ++y) {
        for (int x = 0; x < kWhiteBlock; ++x) {
            m_image->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] = 255;
        }
    }
    ++m_image->version;
    m_glyphs.clear();
    // The first shelf begins to the right of the white block and is at least as high, so no glyph
    // overwrites the block.
    m_shelfX = kWhiteBlock;
    m_shelfY = 0;
    m_shelfHeight = kWhiteBlock;
    m_full = false;
    m_refused.clear();
    m_refusedArea = 0;
}

void FontAtlas::BeginFrame() {
    // The number before the increment is the one GetGlyph stamped on everything drawn since the
    // previous call.
    const std::uint64_t lastFrame = m_frame++;
    if (!m_full) {
        return;
    }
    const int oldSize = m_image->width;
    // Filled mostly by glyphs the last frame did not draw (a text that grew through many sizes, texts
    // gone): starting over at this size holds what is drawn now, shelves wasting up to half of it. Filled
    // again at once, it grows instead.
    std::int64_t drawnArea = m_refusedArea;
    // Refused glyphs count along with the drawn ones, since both must fit next time. At 512 a side
    // the limit for starting over is 131072 texels, half the image.
    for (const auto& [key, entry] : m_glyphs) {
        if (entry.lastUsedFrame == lastFrame) {
            drawnArea += static_cast<std::int64_t>(entry.pw + kPadding) * (entry.ph + kPadding);
        }
    }
    // The last restart happened at the start of the frame just ended, and it is full again, so
    // another restart at this size would gain nothing.
    const bool refilledAtOnce = m_restartedAtFrame == lastFrame;
    if (oldSize >= kMaximumSize || (drawnArea * 2 <= std::int64_t(oldSize) * oldSize && !refilledAtOnce)) {
        if (oldSize >= kMaximumSize) {
            Log::Info("glyph atlas full; starting it over");
        }
        Reset(oldSize);
        m_restartedAtFrame = m_frame;
        return;
    }
    // Double the image, keeping every placed glyph where it is; only the texture coordinates change.
    const int newSize = oldSize * 2;
    // Texels and entries are moved out first because Reset overwrites the one and clears the
    // other.
    std::vector<std::uint8_t> old = std::move(m_image->rgba);
    auto glyphs = std::move(m_glyphs);
    Reset(newSize);
    for (int y = 0; y < oldSize; ++y) {
        // Rows are copied singly because the row length has doubled. The white block comes along
        // at the same corner, where whiteUv looks for it.
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(y) * oldSize * 4, oldSize * 4,
                    m_image->rgba.begin() + static_cast<std::ptrdiff_t>(y) * newSize * 4);
    }
    m_glyphs = std::move(glyphs);
    for (auto& [key, entry] : m_glyphs) {
        UpdateUv(entry);
    }
    // New shelves start below the old, full area.
    m_shelfX = 0;
    // Continuing the old shelves to the right could run into glyphs of other heights; from this
    // row down everything is free.
    m_shelfY = oldSize;
    m_shelfHeight = 0;
}

Vector2 FontAtlas::whiteUv() const {
    // The centre of the block, (2, 2) in texels, has white on all sides, so filtering cannot mix
    // in transparent texels. The result depends on the image size and must be asked for again
    // after growth.
    const float centre = static_cast<float>(kWhiteBlock) * 0.5f;
    return {centre / static_cast<float>(m_image->width), centre / static_cast<float>(m_image->height)};
}

}
