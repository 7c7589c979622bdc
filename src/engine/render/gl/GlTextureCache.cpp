/*
 * Maps images to GL textures, with separate tables for linear and sRGB use, so one image can own
 * two textures. Get answers from the table when the image and its version match, and otherwise
 * passes the pixels to Upload, which builds the whole mip chain. Entries hold only weak
 * references, so a texture outlives its image until Collect runs. Get does not promise to leave
 * its result bound: a hit binds nothing, while an upload changes the active unit's binding.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/MipLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::gl {

GlTextureCache::GlTextureCache() {
    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    m_white = Upload(white, false, 0);
}

GlTextureCache::~GlTextureCache() {
    for (auto& map : m_entries) {
        for (auto& entry : map) {
            glDeleteTextures(1, &entry.second.texture);
        }
    }
    glDeleteTextures(1, &m_white);
}

GLuint GlTextureCache::Upload(const Image& image, bool srgb, GLuint reuse) {
    GLuint texture = reuse;
    // Reusing a name keeps the texture id stable when an image changes.
    if (!texture) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // The smaller levels are made here, not by glGenerateMipmap: on a software rasteriser the driver's
    // first mip build per format compiles a blit shader, 60-130 ms each before the first frame shows.
    Image smaller;
    const Image* previous = &image;
    const int levels = MipLevelCount(image.width, image.height);
    for (int level = 1; level < levels; ++level) {
        // The right side is computed before the assignment, so from level 2 on it can read
        // `smaller` while also replacing it.
        smaller = HalveImage(*previous, srgb);
        glTexImage2D(GL_TEXTURE_2D, level, format, smaller.width, smaller.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller.rgba.data());
        previous = &smaller;
    }
    // This filter needs every level down to 1 x 1; with one absent the texture would be incomplete
    // and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

GLuint GlTextureCache::Get(const ImageRef& image, bool srgb) {
    if (!image) {
        return m_white;
    }
    auto& map = m_entries[srgb ? 1 : 0];
    // The key is a bare address, which a new image may occupy after the old one dies. Comparing
    // the locked owner stops the newcomer from receiving the old picture.
    auto it = map.find(image.get());
    // Uploaded and unchanged: the pixels may have been released since.
    if (it != map.end() && it->second.version == image->version && !it->second.owner.expired() &&
        it->second.owner.lock() == image) {
        return it->second.texture;
    }
    // The product is taken in size_t because 40000 x 40000 x 4 does not fit an int. Released
    // pixels also fail this test, which is why the warning below is singled out by the flag and
    // the empty buffer.
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() !=
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        if (image->releaseAfterUpload && image->rgba.empty() && image->width > 0 && image->height > 0) {
            Log::Warning("GlTextureCache: a texture whose pixels were released after upload is wanted " +
                         std::string(srgb ? "as colour" : "for the interface") + " too; it draws white");
        }
        return m_white;
    }
    GLuint texture = 0;
    if (it != map.end()) {
        // Reached when the version moved on or the address now belongs to another image; the old
        // texture is overwritten, not leaked.
        Entry& entry = it->second;
        entry.owner = image;
        entry.version = image->version;
        texture = Upload(*image, srgb, entry.texture);
    } else {
        Entry entry;
        entry.owner = image;
        entry.version = image->version;
        entry.texture = texture = Upload(*image, srgb, 0);
        map.emplace(image.get(), entry);
    }
    // From here the texture is the only copy, so a later version bump needs the pixels filled in
    // again.
    if (image->releaseAfterUpload) {
        // The image is shared as const by whoever loaded it; this flag is their word that nothing reads it.
        std::vector<std::uint8_t>().swap(const_cast<Image&>(*image).rgba);
    }
    return texture;
}

void GlTextureCache::Collect() {
    for (auto& map : m_entries) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.texture);
                // erase returns the following iterator, so the loop must not advance again on this
                // branch.
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
}
} // namespace engine::gl
