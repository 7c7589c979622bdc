#include "engine/render/gl/GlProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine::gl {
namespace {

const char* Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                "precision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

GLuint Compile(GLenum stage, const char* body, bool es, const char* name) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {Header(es), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        Log::Error(std::string("GlProgram: ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}

GlProgram::~GlProgram() {
    if (m_program) {
        glDeleteProgram(m_program);
    }
}

bool GlProgram::Build(const ShaderSource& source, bool es) {
    GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, es, source.name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, es, source.name);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof(text), nullptr, text);
        Log::Error(std::string("GlProgram: ") + source.name + " does not link: " + text);
        glDeleteProgram(program);
        return false;
    }
    if (m_program) {
        glDeleteProgram(m_program);
    }
    m_program = program;
    m_locations.clear();
    return true;
}

GLint GlProgram::Location(const char* name) {
    auto it = m_locations.find(name);
    if (it != m_locations.end()) {
        return it->second;
    }
    const GLint location = glGetUniformLocation(m_program, name);
    m_locations.emplace(name, location);
    return location;
}

}
