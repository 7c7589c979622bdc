/*
 * Compiles and links GLSL programs for desktop OpenGL or OpenGL ES. A shader is put together from
 * a version header, the caller's defines and a body, and GlProgram keeps the linked result with
 * the uniform locations it has looked up. GlProgramVariants keeps one such program per key and
 * builds it when the key is first asked for. Failures are logged and come back as false or null.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine::gl {
namespace {

// GLSL wants #version ahead of everything else, so it is kept apart from the bodies. ES fragment
// shaders have no default float precision, hence the extra lines.
const char* Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                "precision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

GLuint Compile(GLenum stage, const char* body, bool es, const std::string& defines, const char* name) {
    GLuint shader = glCreateShader(stage);
    // GL joins the three strings in this order: version first, and defines before the body that
    // tests them.
    const char* parts[3] = {Header(es), defines.c_str(), body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The buffer starts zeroed and holds at least one char, so an empty log still prints as an
        // empty string.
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

bool GlProgram::Build(const ShaderSource& source, bool es, const std::string& defines) {
    // Both stages are compiled before either is tested, so one run logs the errors of both.
    // Deleting the name 0 below is ignored.
    GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, es, defines, source.name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, es, defines, source.name);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and goes away together with its program.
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
    // The old program is dropped only after the new one has linked, so a failed Build leaves the
    // earlier one usable. Its cached locations go too, since they mean nothing in the new program.
    if (m_program) {
        glDeleteProgram(m_program);
    }
    m_program = program;
    m_locations.clear();
    return true;
}

// A missing uniform gives -1, which is cached as well. glUniform ignores -1, so Set does nothing
// for a uniform the variant compiled out. Set writes to the program in use, so Use has to come
// first.
GLint GlProgram::Location(const char* name) {
    auto it = m_locations.find(name);
    if (it != m_locations.end()) {
        return it->second;
    }
    const GLint location = glGetUniformLocation(m_program, name);
    m_locations.emplace(name, location);
    return location;
}

// Uses the outcome of an earlier Get if there is one. Otherwise it compiles each time, as it
// stores nothing.
bool GlProgramVariants::Compiles(std::uint32_t key) const {
    if (auto it = m_programs.find(key); it != m_programs.end()) {
        return it->second != nullptr;
    }
    const std::string defines = m_defines(key);
    const GLuint vs = Compile(GL_VERTEX_SHADER, m_source.vertex, m_es, defines, m_source.name);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, m_source.fragment, m_es, defines, m_source.name) : 0;
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!vs || !fs) {
        Log::Error(std::string("GlProgramVariants: ") + m_source.name + " variant fails:\n" + defines);
        return false;
    }
    return true;
}

// A failed build is stored as null, so later calls for that key neither compile nor log again.
// Entries are never removed, so the pointer stays good as long as this object lives.
GlProgram* GlProgramVariants::Get(std::uint32_t key) {
    auto it = m_programs.find(key);
    if (it == m_programs.end()) {
        auto program = std::make_unique<GlProgram>();
        const std::string defines = m_defines(key);
        if (!program->Build(m_source, m_es, defines)) {
            Log::Error(std::string("GlProgramVariants: ") + m_source.name + " variant fails:\n" + defines);
            program.reset();
        }
        it = m_programs.emplace(key, std::move(program)).first;
    }
    return it->second.get();
}
}
