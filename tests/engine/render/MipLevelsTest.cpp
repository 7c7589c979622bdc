/*
 * Checks how images are shrunk into mip levels: the number of levels, the size of each halving and
 * the averaging of colour and alpha. Row and Greys turn short integer lists into RGBA images,
 * which the tests pass to HalveImage and compare byte by byte with values worked out by hand. The
 * bool given to HalveImage selects averaging in linear light for sRGB colours or plain averaging
 * of stored values.
 */
#include "engine/render/MipLevels.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Takes four values per texel, in RGBA order and within 0 to 255, because the cast drops higher
// bits. The size is not checked against the list, which lets a test build a malformed image.
Image Row(const std::vector<int>& values, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int v : values) {
        image.rgba.push_back(static_cast<std::uint8_t>(v));
    }
    return image;
}

/// One grey texel per value, opaque.
Image Greys(const std::vector<int>& greys, int width, int height) {
    std::vector<int> values;
    for (int g : greys) {
        values.insert(values.end(), {g, g, g, 255});
    }
    return Row(values, width, height);
}

TEST(MipLevelsTest, ChainGoesDownToOneTexel) {
    struct Case {
        int width, height, levels;
    };
    // The longer side decides: 37 goes 37, 18, 9, 4, 2, 1, which is six levels. A side of zero or
    // less gives no levels.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{1, 2, 2}, Case{256, 256, 9}, Case{1024, 256, 11},
                          Case{37, 20, 6}, Case{0, 5, 0}, Case{5, -1, 0}}) {
        EXPECT_EQ(MipLevelCount(c.width, c.height), c.levels) << c.width << "x" << c.height;
    }
}

TEST(MipLevelsTest, HalvesEachDirectionDownToOne) {
    struct Case {
        int width, height, halfWidth, halfHeight;
    };
    // Odd sides round down, so 37 becomes 18, and a side of 1 stays 1.
    for (const Case& c :
         {Case{1, 1, 1, 1}, Case{4, 1, 2, 1}, Case{1, 4, 1, 2}, Case{37, 20, 18, 10}, Case{3, 3, 1, 1}}) {
        // A uniform image must keep its value however the texels are weighted, so 90 has to come
        // back as 90.
        const Image half = HalveImage(
            Greys(std::vector<int>(static_cast<std::size_t>(c.width * c.height), 90), c.width, c.height),
            true);
        EXPECT_EQ(half.width, c.halfWidth) << c.width << "x" << c.height;
        EXPECT_EQ(half.height, c.halfHeight) << c.width << "x" << c.height;
        ASSERT_EQ(half.rgba.size(), static_cast<std::size_t>(c.halfWidth * c.halfHeight * 4));
        EXPECT_EQ(half.rgba[0], 90);
    }
}

TEST(MipLevelsTest, ColoursAverageAsLightAndAlphaAsStored) {
    // Black and white average to half the light, which sRGB stores as 188, not 128.
    struct Case {
        const char* what;
        bool srgb;
        std::vector<int> texels;
        std::vector<int> expected;
    };
    // In sRGB, 200 and 100 decode to about 0.578 and 0.127 of full light; their mean 0.353 encodes
    // as 160, where the plain mean is 150. Alpha 0 and 255 give 127.5, stored as 128 in both
    // modes.
    const std::vector<Case> cases = {
        {"sRGB black and white", true, {0, 0, 0, 0, 255, 255, 255, 255}, {188, 188, 188, 128}},
        {"sRGB greys", true, {200, 100, 10, 255, 100, 200, 30, 255}, {160, 160, 22, 255}},
        {"linear black and white", false, {0, 0, 0, 0, 255, 255, 255, 255}, {128, 128, 128, 128}},
        {"linear greys", false, {200, 100, 10, 255, 100, 200, 30, 255}, {150, 150, 20, 255}},
    };
    for (const Case& c : cases) {
        const Image half = HalveImage(Row(c.texels, 2, 1), c.srgb);
        ASSERT_EQ(half.rgba.size(), 4u) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(half.rgba[static_cast<std::size_t>(i)], c.expected[static_cast<std::size_t>(i)])
                << c.what << ", channel " << i;
        }
    }
}

TEST(MipLevelsTest, OddSizesWeighEveryTexelByTheAreaItCovers) {
    // 5 texels into 2: each smaller texel covers two and a half of them.
    const Image half = HalveImage(Greys({0, 100, 200, 50, 250}, 5, 1), false);
    ASSERT_EQ(half.width, 2);
    EXPECT_EQ(half.rgba[0], 80);  // (0 * 1 + 100 * 1 + 200 * 0.5) / 2.5
    // Index 4 is the red byte of the second texel.
    EXPECT_EQ(half.rgba[4], 160); // (200 * 0.5 + 50 + 250) / 2.5
    // 3 rows into 1: all three count the same.
    const Image column = HalveImage(Greys({30, 60, 90}, 1, 3), false);
    ASSERT_EQ(column.height, 1);
    EXPECT_EQ(column.rgba[0], 60);
}

TEST(MipLevelsTest, EveryStoredSrgbValueSurvivesAWholeChainUnchanged) {
    for (int grey = 0; grey < 256; ++grey) {
        Image level = Greys(std::vector<int>(16 * 4, grey), 16, 4);
        // The sizes run 16x4, 8x2, 4x1, 2x1, 1x1, so four conversions to light and back must not
        // shift the grey by even one step.
        while (level.width > 1 || level.height > 1) {
            level = HalveImage(level, true);
        }
        ASSERT_EQ(level.rgba.size(), 4u);
        EXPECT_EQ(level.rgba[0], grey);
    }
}

TEST(MipLevelsTest, MalformedImageGivesNothing) {
    // Three texels are 12 bytes, while a 2 by 2 image needs 16.
    Image wrongSize = Greys({1, 2, 3}, 2, 2);
    EXPECT_TRUE(HalveImage(wrongSize, true).rgba.empty());
    EXPECT_TRUE(HalveImage(Image{}, false).rgba.empty());
}

} // namespace
} // namespace engine
