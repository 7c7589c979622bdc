#pragma once

#include "engine/render/DrawList2D.h"

#include <epoxy/gl.h>

#include <unordered_map>

namespace engine::gl {

/// Textures of images, uploaded on first use and again whenever the image's version changes.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// `srgb`: the texels are colours to be lit (decoded to linear when sampled); UI images are not.
    /// A null or malformed image gives the white texture.
    GLuint Get(const ImageRef& image, bool srgb);
    GLuint white() const { return m_white; }
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const Image> owner;
        std::uint32_t version = 0;
        GLuint texture = 0;
    };
    static GLuint Upload(const Image& image, bool srgb, GLuint reuse);

    std::unordered_map<const Image*, Entry> m_entries[2];
    GLuint m_white = 0;
};

}
