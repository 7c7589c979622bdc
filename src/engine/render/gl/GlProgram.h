#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/ShaderSources.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::gl {

/// A linked vertex + fragment program with cached uniform locations.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles for GLSL 3.30 core or, with `es`, GLSL ES 3.00; false with a log line on failure.
    /// `defines` ("#define NAME value" lines) go between the version line and the bodies.
    bool Build(const ShaderSource& source, bool es, const std::string& defines = {});
    void Use() const { glUseProgram(m_program); }
    GLuint id() const { return m_program; }

    GLint Location(const char* name);
    void Set(const char* name, int value) { glUniform1i(Location(name), value); }
    void Set(const char* name, float value) { glUniform1f(Location(name), value); }
    void Set(const char* name, const Vector2& v) { glUniform2f(Location(name), v.x, v.y); }
    void Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, const Vector4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const Matrix4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_locations;
};

/// Programs of one shader specialised by preprocessor switches, built on first use. Software rasterisers
/// run both sides of every branch, so features that are off must be compiled out, not skipped.
class GlProgramVariants {
public:
    /// `defines` turns a key into the "#define" lines of its variant.
    using DefinesFn = std::string (*)(std::uint32_t key);
    GlProgramVariants(const ShaderSource& source, DefinesFn defines) : m_source(source), m_defines(defines) {}

    void SetEs(bool es) { m_es = es; }
    /// The variant's program, or null (logged once) when it does not build.
    GlProgram* Get(std::uint32_t key);
    /// Whether both stages of the variant compile, without keeping them: drivers hold about a megabyte per
    /// linked program. Linking, most of a program's cost with a warm shader cache, waits for Get, so a check
    /// of every switch at start costs little.
    bool Compiles(std::uint32_t key) const;

private:
    const ShaderSource& m_source;
    DefinesFn m_defines;
    bool m_es = false;
    std::unordered_map<std::uint32_t, std::unique_ptr<GlProgram>> m_programs;
};
}
