/*
 * Keeps the interface in a texture of the screen's size and blends chosen rectangles of it over
 * another framebuffer. Init has to succeed first, because Ensure makes no texture while the vertex
 * array is missing. Ensure then gives the texture its size, BeginRect opens one rectangle for
 * redrawing, and Composite blends from the result. Making the texture and opening a rectangle both
 * change the bound framebuffer, so the caller binds the destination again before Composite.
 */
#include "engine/render/gl/GlOverlayPassLayer.h"

#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

// The GL delete calls ignore the name 0, so this also holds for a layer that never got a texture.
// The context has to be current still.
GlOverlayLayer::~GlOverlayLayer() {
    Release();
    glDeleteSamplers(1, &m_sampler);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_buffer);
}

bool GlOverlayLayer::Init(bool es) {
    m_es = es;
    if (!m_program.Build(kOverlayLayerShader, es)) {
        return false;
    }
    // Nearest and clamped, no mipmaps: what the software rasteriser's fast copy asks of a texture.
    glGenSamplers(1, &m_sampler);
    // A bound sampler object overrides the texture's own filter and wrap settings, which is why
    // Ensure sets none.
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // A vertex is x, y in pixels, then u, v: a stride of 16 bytes with the texture coordinates
    // from byte 8. The vertex array remembers m_buffer, so Composite can refill that buffer
    // without describing the layout again.
    const auto stride = static_cast<GLsizei>(4 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Zeroed names make a second call harmless, and Ensure sees the zeroed texture and builds a new
// one.
void GlOverlayLayer::Release() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
    m_framebuffer = 0;
    m_texture = 0;
    m_width = 0;
    m_height = 0;
}

// `remade` is cleared before any return and set only once the new texture is usable. A failure
// leaves no texture and a size of 0, so the next call tries again.
bool GlOverlayLayer::Ensure(int width, int height, bool& remade) {
    remade = false;
    if (m_texture && width == m_width && height == m_height) {
        return true;
    }
    Release();
    if (!m_vao || width <= 0 || height <= 0) {
        return false;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (width > most || height > most) {
        return false;
    }
    // Errors left by earlier passes must not be taken for this one's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Only level 0 is ever given, so the texture must end there to count as complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // An unsized format given as BGRA bytes: the driver picks the layout that matches, B8G8R8A8.
    if (m_es) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The error check catches a failed glTexImage2D, such as one out of memory, which the
    // framebuffer status need not show.
    if (!complete || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    remade = true;
    return true;
}

void GlOverlayLayer::BeginRect(const PixelRect& rect) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    // The scissor limits glClear too, so the rest of the layer keeps its pixels from earlier
    // frames. In a layer 720 high, rows 100 to 150 from the top give a scissor that starts at 720
    // - 150 = 570 and is 50 high.
    glEnable(GL_SCISSOR_TEST);
    // Top-left rows to GL's bottom-left ones.
    glScissor(rect.x0, m_height - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The rectangles must not overlap: a pixel covered twice would be blended twice and counted twice.
std::int64_t GlOverlayLayer::Composite(const std::vector<PixelRect>& rects) {
    m_vertices.clear();
    std::int64_t pixels = 0;
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    for (const PixelRect& r : rects) {
        if (r.empty()) {
            continue;
        }
        pixels += r.area();
        // The layer's rows run bottom to top, as GL drew them.
        const float x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
        const float y0 = static_cast<float>(r.y0), y1 = static_cast<float>(r.y1);
        // The rows are flipped for the read: with a height of 720, y0 = 180 gives v0 = 1 - 0.25 =
        // 0.75.
        const float u0 = x0 / w, u1 = x1 / w, v0 = 1.0f - y0 / h, v1 = 1.0f - y1 / h;
        m_vertices.insert(m_vertices.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                             x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1});
    }
    // Returns before any GL state is touched.
    if (m_vertices.empty()) {
        return 0;
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                 GL_STREAM_DRAW);
    m_program.Use();
    m_program.Set("u_screenSize", Vector2(w, h));
    m_program.Set("u_source", 0);
    glViewport(0, 0, m_width, m_height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindSampler(0, m_sampler);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / 4));
    // A sampler left on unit 0 would force nearest filtering on whatever later pass reads a
    // texture there.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    return pixels;
}

}
