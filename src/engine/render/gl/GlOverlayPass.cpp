#include "engine/render/gl/GlOverlayPass.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

std::string OverlayDefines(std::uint32_t textured) {
    return "#define TEXTURED " + std::to_string(textured) + "\n";
}

} // namespace

GlOverlayPass::GlOverlayPass() : m_programs(kOverlayShader, OverlayDefines) {}

GlOverlayPass::~GlOverlayPass() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
}

bool GlOverlayPass::Init(bool es) {
    m_programs.SetEs(es);
    if (!m_programs.Compiles(0) || !m_programs.Compiles(1)) {
        return false;
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    return true;
}

int GlOverlayPass::Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) {
        return 0;
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    GlProgram* programs[2] = {m_programs.Get(0), m_programs.Get(1)};
    for (GlProgram* program : programs) {
        if (program) {
            program->Use();
            program->Set("u_screenSize", Vector2(static_cast<float>(width), static_cast<float>(height)));
            program->Set("u_texture", 0);
        }
    }
    GlProgram* current = nullptr;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    for (const DrawCommand2D& command : list.commands) {
        if (command.indexCount == 0 || command.firstIndex >= indexCount) {
            continue;
        }
        const std::uint32_t count = std::min(command.indexCount, indexCount - command.firstIndex);
        if (command.clip.z >= 0.0f) {
            // Top-left pixels to GL's bottom-left scissor.
            const int x = static_cast<int>(std::floor(command.clip.x));
            const int w = std::max(0, static_cast<int>(std::ceil(command.clip.z)));
            const int h = std::max(0, static_cast<int>(std::ceil(command.clip.w)));
            const int y = height - static_cast<int>(std::floor(command.clip.y)) - h;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const GLuint texture = textures.Get(command.image, false);
        GlProgram* program = programs[texture != textures.white() ? 1 : 0];
        if (!program) {
            continue;
        }
        if (program != current) {
            current = program;
            program->Use();
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(command.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return calls;
}

}
