/*
 * Builds one tiny shader in two variants, one of which cannot compile, to check that
 * GlProgramVariants reports the bad one, gives null for it, and builds the good one once,
 * returning the same program afterwards.
 */
#include "engine/render/gl/GlProgram.h"

#include "GlTestWindow.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>
#include <string>

namespace engine::gl {
namespace {

const ShaderSource kSwitched = {
    "switched",
    "layout(location = 0) in vec2 a_position;\nvoid main() { gl_Position = vec4(a_position, 0.0, 1.0); }\n",
    "out vec4 o_color;\n"
    "void main() {\n"
    "#if BROKEN\n"
    "    o_color = undeclared;\n"
    "#else\n"
    "    o_color = vec4(1.0);\n"
    "#endif\n"
    "}\n",
};

// Key 1 selects the branch that names an undeclared variable; the final newline keeps the
// directive on its own line.
std::string SwitchedDefines(std::uint32_t key) {
    return "#define BROKEN " + std::to_string(key) + "\n";
}

// The start-up check compiles each switch without linking it; the program is linked when first drawn.
TEST(GlProgramTest, TheStartCheckTellsAVariantThatDoesNotCompileAndFirstUseBuildsTheOthers) {
    auto window = testing_gl::HiddenWindow(16, 16);
    if (!window) {
        GTEST_SKIP() << "no GL context can be made here";
    }
    GlProgramVariants variants(kSwitched, SwitchedDefines);
    // Comes before the first compile, as desktop GL and ES take different GLSL versions.
    variants.SetEs(window->api() == platform::GraphicsApi::OpenGLES30);
    EXPECT_TRUE(variants.Compiles(0));
    // The next two calls fail on purpose, so echoing is off around them.
    Log::SetEcho(false);
    EXPECT_FALSE(variants.Compiles(1));
    EXPECT_EQ(variants.Get(1), nullptr);
    Log::SetEcho(true);
    GlProgram* program = variants.Get(0);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->id(), 0u);
    EXPECT_EQ(variants.Get(0), program) << "built once, kept";
}

} // namespace
} // namespace engine::gl
