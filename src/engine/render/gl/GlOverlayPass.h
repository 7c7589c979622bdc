#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine::gl {

/// Draws a DrawList2D over the finished image: pixels from the top-left, clip rectangles as scissor.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    bool Init(bool es);
    /// Returns the number of draw calls made.
    int Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures);

private:
    /// Keyed by whether commands sample an image.
    GlProgramVariants m_programs;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
};

}
