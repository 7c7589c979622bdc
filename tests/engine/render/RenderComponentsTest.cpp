/*
 * Checks that render components put their items into the renderer's scene, keep them up to date
 * and take them out again. A headless engine with a NullRenderer runs the real component code
 * without drawing, so the tests read the scene lists instead of pixels. The usual path is to
 * create an object, add a component, change its fields and run a frame, after which the scene item
 * shows the new state. Camera projection, text layout and the renderer's own settings are covered
 * too.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class RenderComponentsTest : public ::testing::Test {
protected:
    RenderComponentsTest() : m_engine(Config(m_dir)) {
        // Registration comes before the renderer is added and before a test creates its first
        // component.
        RegisterRenderComponents(m_engine.registry());
        // The size matters to the camera test, whose expected screen centre is half of it: 640 by
        // 360.
        m_renderer = &m_engine.AddSubsystem<NullRenderer>(1280, 720);
    }
    static EngineConfig Config(const testing_support::TempDir& dir) {
        EngineConfig config;
        config.dataDir = dir.path();
        config.assetsDir = testing_support::AssetsDir();
        config.headless = true;
        return config;
    }

    // Declared ahead of m_engine because the engine is constructed from this directory's path.
    testing_support::TempDir m_dir;
    Engine m_engine;
    NullRenderer* m_renderer = nullptr;
};

TEST_F(RenderComponentsTest, ComponentsRegisterWhileEnabledAndLeaveWhenDisabled) {
    GameObject& cameraObject = m_engine.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    GameObject& sun = m_engine.CreateGameObject("Sun");
    sun.AddComponent<Light>();
    GameObject& box = m_engine.CreateGameObject("Box");
    auto* mesh = box.AddComponent<MeshRenderer>();
    GameObject& label = m_engine.CreateGameObject("Label");
    label.AddComponent<TextMesh>()->text = "GO!";
    GameObject& dust = m_engine.CreateGameObject("Dust");
    dust.AddComponent<ParticleSystem>();
    GameObject& icon = m_engine.CreateGameObject("Icon");
    icon.AddComponent<SpriteRenderer>();
    m_engine.RunFrames(1);

    // A reference, so the checks after later frames see the changed lists without fetching the
    // scene again.
    const RenderScene& scene = m_renderer->scene();
    EXPECT_EQ(scene.cameras().size(), 1u);
    EXPECT_EQ(scene.lights().size(), 1u);
    EXPECT_EQ(scene.meshes().size(), 1u);
    EXPECT_EQ(scene.particles().size(), 1u);
    // The text label and the sprite both count as quads.
    EXPECT_EQ(scene.quads().size(), 2u);
    // The camera is found through the MainCamera tag set above.
    EXPECT_EQ(Camera::main(m_engine), cameraObject.GetComponent<Camera>());
    ASSERT_TRUE(mesh->currentModel());
    // No shape was chosen, so this is the default box, with four vertices on each of six faces.
    EXPECT_EQ(mesh->currentModel()->parts.front().mesh->vertexCount(), 24u);

    box.SetActive(false);
    // Enabling a component on an inactive object must not bring its item back into the scene.
    mesh->SetEnabled(true);
    label.GetComponent<TextMesh>()->SetEnabled(false);
    m_engine.RunFrames(1);
    EXPECT_TRUE(scene.meshes().empty());
    // The sprite is the one quad left after the text was disabled.
    EXPECT_EQ(scene.quads().size(), 1u);

    m_engine.Destroy(cameraObject);
    // The destroyed camera is looked for after another frame has run, when both the scene list and
    // the main camera lookup must have let go of it.
    m_engine.RunFrames(1);
    EXPECT_TRUE(scene.cameras().empty());
    EXPECT_EQ(Camera::main(m_engine), nullptr);
}

TEST_F(RenderComponentsTest, RunTimeChangesReachTheItemsBeforeDrawing) {
    GameObject& lamp = m_engine.CreateGameObject("Lamp");
    auto* light = lamp.AddComponent<Light>();
    light->type = LightType::Point;
    GameObject& box = m_engine.CreateGameObject("Box");
    auto* mesh = box.AddComponent<MeshRenderer>();
    m_engine.RunFrames(1);

    // The light's fields are plain writes with no call to announce them, so the frame below has to
    // copy them into the item. The first frame has already created that item with the old values.
    light->color = Color(1, 0, 0, 1);
    light->intensity = 3.0f;
    light->range = 7.0f;
    mesh->SetColor(Color(0, 1, 0, 1));
    m_engine.RunFrames(1);
    const LightItem& item = *m_renderer->scene().lights().front();
    EXPECT_EQ(item.type, LightType::Point);
    EXPECT_EQ(item.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(item.intensity, 3.0f);
    EXPECT_FLOAT_EQ(item.range, 7.0f);
    EXPECT_EQ(m_renderer->scene().meshes().front()->material.color, Color(0, 1, 0, 1));
}

TEST_F(RenderComponentsTest, IdenticalShapesShareOneModel) {
    auto* a = m_engine.CreateGameObject("A").AddComponent<MeshRenderer>();
    auto* b = m_engine.CreateGameObject("B").AddComponent<MeshRenderer>();
    auto* c = m_engine.CreateGameObject("C").AddComponent<MeshRenderer>();
    c->mesh = MeshShape::Sphere;
    // The shape was changed after the component was added, so the model has to be built again
    // before it can differ from the default box.
    c->Rebuild();
    // This compares which model object is held, not its contents: two boxes must share one, and
    // the sphere must have another.
    EXPECT_EQ(a->currentModel(), b->currentModel());
    EXPECT_NE(a->currentModel(), c->currentModel());
}

TEST_F(RenderComponentsTest, MissingFilesAreLoggedAndDrawNothing) {
    // Capturing has to begin before Rebuild, since the missing files may be reported there.
    LogCapture log;
    auto* mesh = m_engine.CreateGameObject("Ghost").AddComponent<MeshRenderer>();
    mesh->mesh = MeshShape::Model;
    mesh->model = "models/nowhere.glb";
    mesh->texture = "textures/nowhere.png";
    mesh->Rebuild();
    m_engine.RunFrames(1);
    EXPECT_EQ(mesh->currentModel(), nullptr);
    EXPECT_TRUE(log.Contains("nowhere.glb", LogLevel::Error));
    EXPECT_TRUE(log.Contains("nowhere.png", LogLevel::Error));
    // The item stays in the scene even though loading failed; it just has no model and no texture.
    EXPECT_EQ(m_renderer->scene().meshes().front()->material.texture, nullptr);
}

TEST_F(RenderComponentsTest, TextMeshLaysOutByAnchorAndSize) {
    GameObject& object = m_engine.CreateGameObject("Label");
    auto* text = object.AddComponent<TextMesh>();
    text->text = "150";
    text->characterSize = 0.5f;
    text->anchor = TextAnchor::MiddleCenter;
    m_engine.RunFrames(1);
    const WorldQuadItem& item = *m_renderer->scene().quads().front();
    // Three characters with one quad of four vertices each make 12.
    ASSERT_EQ(item.vertices.size(), 12u);
    ASSERT_TRUE(item.image);
    // The limits start the wrong way round, so the first vertex replaces both.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const QuadVertex& v : item.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Centred on the object, about half a metre tall.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0.0f, 0.05f);
    EXPECT_GT(hi.y - lo.y, 0.25f);
    EXPECT_LT(hi.y - lo.y, 0.6f);
    // One line is as tall as characterSize times the font's line height. The expected value is
    // read from this font file, so the test needs it installed at this path.
    EXPECT_NEAR(text->bounds().y, 0.5f * Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")->lineHeight(),
                1e-3f);

    text->text = "1\n2";
    m_engine.RunFrames(1);
    // The line break adds no quad, so two digits give 8 vertices. The item is still the reference
    // taken earlier, which means its vertices were replaced in place.
    EXPECT_EQ(item.vertices.size(), 8u);
}

TEST_F(RenderComponentsTest, ScreenPointsRoundTripThroughTheMainCamera) {
    GameObject& object = m_engine.CreateGameObject("Main Camera");
    object.transform().SetPosition({0, 2, -10});
    auto* camera = object.AddComponent<Camera>();
    // Straight ahead is the centre; +x is to the right.
    const Vector3 centre = camera->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    // The third component is the distance ahead of the camera: from z = -10 to z = 0 is 10.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 3, 0}).x, 640.0f);
    // The point lies one unit above the camera's height, so a larger y means higher on the screen.
    EXPECT_GT(camera->WorldToScreenPoint({1, 3, 0}).y, 360.0f);
    // The off-centre pixel and the depth of 15 must all survive the way into the world and back,
    // which would show a swapped axis or a lost depth.
    const Vector3 back = camera->ScreenToWorldPoint({100, 600, 15});
    const Vector3 again = camera->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 100.0f, 0.01f);
    EXPECT_NEAR(again.y, 600.0f, 0.01f);
    EXPECT_NEAR(again.z, 15.0f, 1e-3f);
}

TEST_F(RenderComponentsTest, NullRendererAcceptsEverythingAndHasNoPixels) {
    LogCapture log;
    DrawList2D overlay;
    overlay.AddQuad({0, 0, 10, 10}, Color(1));
    m_renderer->SetOverlay(&overlay);
    m_renderer->SetVSync(true);
    m_renderer->SetDynamicResolutionScale(0.5f);
    m_renderer->SetResolution(896, 504);
    m_renderer->quality().SetQualityLevel(1);
    m_renderer->settings().fog.enabled = true;
    m_engine.RunFrames(2);
    EXPECT_TRUE(m_renderer->vsync());
    EXPECT_TRUE(m_renderer->isNull());
    EXPECT_EQ(m_renderer->stats().frames, 2);
    // Level 1 draws at half the set resolution.
    EXPECT_EQ(m_renderer->stats().sceneWidth, 448);
    EXPECT_EQ(m_renderer->stats().sceneHeight, 252);
    Image image;
    // Frames were counted, yet there is no image to hand out, so reading and saving must both
    // report failure.
    EXPECT_FALSE(m_renderer->ReadFrame(image));
    EXPECT_FALSE(m_renderer->SaveScreenshot(m_dir.path() / "shot.png"));
    EXPECT_TRUE(log.Contains("no frame", LogLevel::Error));
    // One negative side is enough for the whole size to be refused with a warning.
    m_renderer->SetResolution(-1, 5);
    EXPECT_TRUE(log.Contains("ignoring resolution", LogLevel::Warning));
}

}
}
