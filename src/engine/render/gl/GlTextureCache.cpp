#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>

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
    if (!texture) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

GLuint GlTextureCache::Get(const ImageRef& image, bool srgb) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return m_white;
    }
    auto& map = m_entries[srgb ? 1 : 0];
    auto it = map.find(image.get());
    if (it != map.end()) {
        Entry& entry = it->second;
        if (entry.owner.expired() || entry.owner.lock() != image) {
            entry.owner = image;
            entry.version = image->version;
            Upload(*image, srgb, entry.texture);
        } else if (entry.version != image->version) {
            entry.version = image->version;
            Upload(*image, srgb, entry.texture);
        }
        return entry.texture;
    }
    Entry entry;
    entry.owner = image;
    entry.version = image->version;
    entry.texture = Upload(*image, srgb, 0);
    map.emplace(image.get(), entry);
    return entry.texture;
}

void GlTextureCache::Collect() {
    for (auto& map : m_entries) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}
