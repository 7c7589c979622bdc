#include "engine/render/gl/GlTextureCache.h"

#include "GlTestWindow.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::gl {
namespace {

/// Noise with soft edges in every channel, alpha too: the hardest input for an averaging filter to agree on.
std::shared_ptr<Image> Pattern(int width, int height) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    unsigned state = 12345u;
    for (int i = 0; i < width * height * 4; ++i) {
        state = state * 1103515245u + 12345u;
        image->rgba.push_back(static_cast<std::uint8_t>((state >> 16) & 0xffu));
    }
    return image;
}

std::vector<std::uint8_t> ReadLevel(GLuint texture, int level, int& width, int& height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(std::max(width * height * 4, 0)));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// The cache makes the smaller levels itself instead of asking the driver (which compiles a blit shader
// for it on a software rasteriser); textures seen from afar must look as they did with the driver's.
TEST(GlTextureCacheTest, SmallerLevelsMatchTheDriversOwn) {
    auto window = testing_gl::HiddenWindow(16, 16);
    if (!window || window->api() != platform::GraphicsApi::OpenGL33Core) {
        GTEST_SKIP() << "no desktop GL context can be made here";
    }
    struct Case {
        int width, height;
        bool srgb;
    };
    for (const Case& c : {Case{64, 64, true}, Case{64, 16, true}, Case{1, 8, true}, Case{64, 64, false},
                          Case{32, 4, false}}) {
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + (c.srgb ? " sRGB" : "");
        const std::shared_ptr<Image> image = Pattern(c.width, c.height);
        GlTextureCache cache;
        const GLuint ours = cache.Get(image, c.srgb);
        ASSERT_NE(ours, cache.white()) << what;
        GLuint theirs = 0;
        glGenTextures(1, &theirs);
        glBindTexture(GL_TEXTURE_2D, theirs);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, c.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, c.width, c.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        int levels = 0;
        for (int level = 0;; ++level) {
            int w = 0, h = 0, theirW = 0, theirH = 0;
            const std::vector<std::uint8_t> mine = ReadLevel(ours, level, w, h);
            const std::vector<std::uint8_t> driver = ReadLevel(theirs, level, theirW, theirH);
            ASSERT_EQ(w, theirW) << what << ", level " << level;
            ASSERT_EQ(h, theirH) << what << ", level " << level;
            if (w == 0) {
                break;
            }
            ++levels;
            // Both round every level to 8 bits before filtering the next, each its own way: llvmpipe's
            // rounding drifts about half a step up per level, so by 1 x 1 they differ by up to 3 in 255.
            // A wrong filter (sRGB averaged as stored, a shifted footprint) differs by tens.
            int worst = 0;
            for (std::size_t i = 0; i < mine.size(); ++i) {
                worst = std::max(worst, std::abs(mine[i] - driver[i]));
            }
            EXPECT_LE(worst, 3) << what << ", level " << level;
        }
        EXPECT_EQ(levels, 1 + static_cast<int>(std::log2(std::max(c.width, c.height)))) << what;
        glDeleteTextures(1, &theirs);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
    }
}

} // namespace
} // namespace engine::gl
