#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

/// UTF-8 of one Latin-1 code point.
std::string Utf8(unsigned c) {
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

TEST(FontTest, EveryLatinOneGlyphIsPackedIntoASmallAtlas) {
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(face);
        LogCapture log;
        auto font = Font::Load(std::string(kFontDir) + face);
        if (!font) {
            GTEST_SKIP() << "DejaVu is not installed here";
        }
        EXPECT_FALSE(log.Contains("did not fit"));
        const Image& atlas = *font->atlas();
        // A quarter of a 1024 x 1024 atlas or less: the tightest height that holds the glyphs.
        EXPECT_EQ(atlas.width, 1024);
        EXPECT_LE(atlas.height, 512);
        EXPECT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width * atlas.height * 4));
        for (unsigned c = 33; c < 256; ++c) {
            if (c >= 0x7F && c <= 0xA0) {
                continue; // control characters and the no-break space have no ink
            }
            const TextLayout layout = font->Layout(Utf8(c));
            ASSERT_EQ(layout.glyphs.size(), 1u) << c;
            const GlyphQuad& g = layout.glyphs[0];
            // Some ink, inside the atlas (v runs top-down, the layout bottom-up).
            EXPECT_LT(g.uvMin.x, g.uvMax.x) << c;
            EXPECT_NE(g.uvMin.y, g.uvMax.y) << c;
            for (const Vector2& uv : {g.uvMin, g.uvMax}) {
                EXPECT_GE(std::min(uv.x, uv.y), 0.0f) << c;
                EXPECT_LE(std::max(uv.x, uv.y), 1.0f) << c;
            }
        }
    }
}

TEST(FontTest, GlyphsTooLargeForAnyAtlasStillLoadWithAWarning) {
    LogCapture log;
    auto font = Font::Load(std::string(kFontDir) + "DejaVuSans.ttf", 220.0f);
    if (!font) {
        GTEST_SKIP() << "DejaVu is not installed here";
    }
    EXPECT_TRUE(log.Contains("did not fit", LogLevel::Warning));
    EXPECT_EQ(font->atlas()->height, 1024);
    EXPECT_FALSE(font->Layout("A").glyphs.empty());
}

} // namespace
} // namespace engine
