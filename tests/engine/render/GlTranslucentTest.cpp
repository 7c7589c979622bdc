/*
 * Renders small scenes into a hidden window and judges them by single pixels read back from the
 * frame. The fixture builds a camera, a wall and a box; a test changes those objects, then asks
 * for the colour at a world point, which steps the engine by one frame first. The checks use wide
 * colour bounds rather than exact values, since blending differs between quality levels.
 */
#include "engine/render/GlRenderer.h"

#include "GlTestWindow.h"
#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

/// A red wall with a blue box in front of it, both unlit, seen straight on through a camera without post
/// processing, so a pixel's colour is the shapes' own.
class GlTranslucentTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, but TearDown still runs,
    // which is why it checks m_engine for null.
    void SetUp() override {
        m_window = testing_gl::HiddenWindow(160, 90);
        if (!m_window) {
            GTEST_SKIP() << "no GL context can be made here";
        }
        m_engine = testing_gl::EngineDrawingInto(*m_window, m_dir.path());
        m_renderer = m_engine->GetSubsystem<GlRenderer>();
        ASSERT_TRUE(m_renderer->valid());
        m_renderer->quality().SetQualityLevel(3);

        GameObject& cameraObject = m_engine->CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        m_camera = cameraObject.AddComponent<Camera>();
        m_camera->renderPostProcessing = false;
        m_camera->clearFlags = CameraClear::SolidColor;
        m_camera->backgroundColor = Color(0, 0, 0, 1);
        // Positions are box centres: the wall's near face is at z = 10 - 0.5 = 9.5 and the front
        // box's at z = 5 - 1 = 4, the depths the tests sample. The front box's alpha of 0.4 has no
        // effect until a test sets translucent.
        m_wall = AddBox("Wall", {0, 0, 10}, {30, 30, 1}, Color(1, 0, 0, 1));
        m_front = AddBox("Front", {0, 0, 5}, {2, 2, 2}, Color(0, 0, 1, 0.4f));
    }
    void TearDown() override {
        if (m_engine) {
            m_engine->Shutdown();
        }
    }

    MeshRenderer* AddBox(const char* name, const Vector3& position, const Vector3& size, const Color& color) {
        GameObject& object = m_engine->CreateGameObject(name);
        object.transform().SetPosition(position);
        auto* mesh = object.AddComponent<MeshRenderer>();
        mesh->size = size;
        mesh->color = color;
        mesh->unlit = true;
        return mesh;
    }
    // Draws a fresh frame, so changes made since the last call show, then returns the pixel that
    // the world point projects to. The point must be in view, as the index is not clamped. Screen
    // y counts up from the bottom while image rows count down from the top: in a 160 x 90 image,
    // screen point (80, 45) is row 90 - 1 - 45 = 44, so i = (44 * 160 + 80) * 4 = 28480.
    Rgb At(const Vector3& world) {
        m_engine->RunFrames(1);
        Image image;
        EXPECT_TRUE(m_renderer->ReadFrame(image));
        const Vector3 s = m_camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x);
        const int y = image.height - 1 - static_cast<int>(s.y);
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }

    // Members are destroyed in reverse order, so the engine goes before the window it draws into
    // and the directory it keeps its data in.
    testing_support::TempDir m_dir;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<Engine> m_engine;
    GlRenderer* m_renderer = nullptr;
    Camera* m_camera = nullptr;
    MeshRenderer* m_wall = nullptr;
    MeshRenderer* m_front = nullptr;
};

TEST_F(GlTranslucentTest, ATranslucentShapeBlendsWithWhatLiesBehindAtEveryQualityLevel) {
    m_front->translucent = true;
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(QualitySettings::Preset(level).name);
        m_renderer->quality().SetQualityLevel(level);
        const Rgb seen = At({0, 0, 4});
        // 40 % blue over red: both show, neither whole (blended in linear or in encoded values, by level).
        EXPECT_GT(seen.r, 90);
        // Blending encoded values gives red 0.6 * 255 = 153 and blue 102; blending in linear light
        // and then encoding to sRGB gives about 203 and 170. The bounds admit both.
        EXPECT_LT(seen.r, 230);
        EXPECT_GT(seen.b, 80);
        EXPECT_LT(seen.b, 200);
        EXPECT_LT(seen.g, 15);
        // A spot on the wall's near face to the side of the box, which reaches only 1 from the
        // axis: the wall itself must stay pure red.
        const Rgb wall = At({3, 3, 9.5f});
        EXPECT_GT(wall.r, 240);
        EXPECT_LT(wall.b, 15);
    }
}

TEST_F(GlTranslucentTest, AnOpaqueShapeIgnoresItsColoursAlpha) {
    const Rgb seen = At({0, 0, 4});
    EXPECT_GT(seen.b, 240);
    // Had the alpha of 0.4 been used, the red wall would show through here.
    EXPECT_LT(seen.r, 15);
}

// Drawn after the opaque parts, a translucent one is still hidden by what stands in front of it.
TEST_F(GlTranslucentTest, ATranslucentShapeBehindAnOpaqueOneIsHidden) {
    m_front->translucent = true;
    AddBox("Shield", {0, 0, 3}, {1, 1, 0.2f}, Color(0, 1, 0, 1));
    // The point is just in front of the shield's near face at z = 2.9. Any blue here would mean
    // the translucent box was drawn without regard to depth.
    const Rgb seen = At({0, 0, 2.8f});
    EXPECT_GT(seen.g, 240);
    EXPECT_LT(seen.r, 15);
    EXPECT_LT(seen.b, 15);
}

TEST_F(GlTranslucentTest, ATranslucentShapeCastsNoShadow) {
    // Looking down on a lit floor, the sun straight above: an opaque box darkens the floor beside it
    // under its overhang; a translucent one does not.
    m_wall->unlit = false;
    m_wall->transform().SetPosition({0, 0, 10});
    // The wall becomes a floor whose top is at y = 0.5, the height of both sampled points.
    m_wall->size = {30, 1, 30};
    m_camera->transform().SetPosition({0, 6, 3});
    m_camera->transform().SetEulerAngles({40, 0, 0});
    GameObject& sun = m_engine->CreateGameObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>();
    m_front->transform().SetPosition({0, 2.5f, 10});
    m_front->size = {3, 0.2f, 3};
    // The line of sight to this point passes the box's height at about z = 7.5, short of its near
    // edge at 8.5, so the pixel shows floor and not the box.
    const Vector3 underneath{0, 0.5f, 10};
    const Vector3 open{5, 0.5f, 10};
    m_renderer->quality().SetQualityLevel(QualitySettings::kLevelCount - 1);
    m_front->color = Color(0, 0, 1, 1);
    m_front->unlit = false;
    const Rgb shadowed = At(underneath);
    const Rgb lit = At(open);
    // Without a shadow from the opaque box, the comparison below would prove nothing. Red must
    // drop by over a fifth: if lit is 200, shadowed must be under 160.
    ASSERT_LT(shadowed.r * 10, lit.r * 8) << "the opaque box should shadow the floor";
    m_front->translucent = true;
    // With alpha 0 the box adds no colour of its own, so only a shadow could darken the floor.
    m_front->color = Color(0, 0, 1, 0.0f);
    const Rgb throughClear = At(underneath);
    EXPECT_NEAR(throughClear.r, lit.r, 8);
}

} // namespace
} // namespace engine
