#include "engine/render/GlRenderer.h"

#include "GlTestWindow.h"
#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

/// Holds one hidden GL context for the whole run, never released: the GL driver then stays loaded to the
/// end, and LeakSanitizer does not report the driver's own caches as leaks once the driver is unloaded.
class KeepGlDriverLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        static platform::Window* window = testing_gl::HiddenWindow(16, 16).release();
        (void)window;
    }
};
const auto* const kKeepGlDriverLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

struct Rgb {
    int r, g, b;
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = testing_gl::HiddenWindow(320, 180);
        if (!m_window) {
            GTEST_SKIP() << "no GL context can be made here";
        }
        m_engine = testing_gl::EngineDrawingInto(*m_window, m_dir.path());
        m_renderer = m_engine->GetSubsystem<GlRenderer>();
        ASSERT_TRUE(m_renderer->valid());
        BuildScene();
    }
    void TearDown() override {
        if (m_engine) {
            m_engine->Shutdown();
        }
    }

    void BuildScene() {
        GameObject& cameraObject = m_engine->CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 4, -10});
        cameraObject.transform().SetEulerAngles({15, 0, 0});
        m_camera = cameraObject.AddComponent<Camera>();
        GameObject& sun = m_engine->CreateGameObject("Sun");
        // High and from the left behind the camera, so the shadow falls to the right of the box.
        sun.transform().SetEulerAngles({50, 60, 0});
        sun.AddComponent<Light>()->intensity = 1.2f;
        GameObject& ground = m_engine->CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 10});
        auto* groundMesh = ground.AddComponent<MeshRenderer>();
        groundMesh->size = {40, 1, 40};
        groundMesh->color = Color(0.6f, 0.6f, 0.6f, 1);
        GameObject& box = m_engine->CreateGameObject("Box");
        box.transform().SetPosition({0, 1, 0});
        m_box = box.AddComponent<MeshRenderer>();
        m_box->size = {2, 2, 2};
        m_box->color = Color(0.8f, 0.1f, 0.1f, 1);
        m_renderer->quality().SetQualityLevel(7);
    }

    Image Frame(int frames = 1) {
        m_engine->RunFrames(frames);
        Image image;
        EXPECT_TRUE(m_renderer->ReadFrame(image));
        return image;
    }
    /// The pixel where a world point lands.
    Rgb At(const Image& image, const Vector3& world) const {
        const Vector3 s = m_camera->WorldToScreenPoint(world);
        return Pixel(image, static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }
    static Rgb Pixel(const Image& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    static int Brightness(Rgb c) { return c.r + c.g + c.b; }
    /// The ground right of the box, where its shadow falls, is clearly darker than further out.
    void ExpectTheBoxsShadow(const Image& image) const {
        const Rgb shaded = At(image, {1.6f, 0, 0});
        const Rgb lit = At(image, {4.5f, 0, 0});
        EXPECT_LT(Brightness(shaded) * 10, Brightness(lit) * 8)
            << "shadow " << Brightness(shaded) << " lit " << Brightness(lit);
    }
    /// Runs `check` at every quality level that has a shadow map, with that level set.
    template <class Check>
    void AtEveryShadowedLevel(Check check) {
        for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
            if (QualitySettings::Preset(level).shadowResolution == 0) {
                continue;
            }
            SCOPED_TRACE(QualitySettings::Preset(level).name);
            m_renderer->quality().SetQualityLevel(level);
            check(level);
        }
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<Engine> m_engine;
    GlRenderer* m_renderer = nullptr;
    Camera* m_camera = nullptr;
    MeshRenderer* m_box = nullptr;
};

TEST_F(GlRendererTest, DrawsALitBoxWithAShadowUnderASky) {
    const Image image = Frame();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 180);
    // The box's sunlit top is red; its face towards the camera is lit more dimly.
    const Rgb top = At(image, {0, 2, 0});
    EXPECT_GT(top.r, 120);
    EXPECT_GT(top.r, top.g + 80);
    // Sky at the top of the image, bluer than it is red.
    const Rgb sky = Pixel(image, 160, 2);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 120);
    const Rgb shaded = At(image, {1.6f, 0, 0});
    const Rgb lit = At(image, {4.5f, 0, 0});
    EXPECT_LT(Brightness(shaded) * 10, Brightness(lit) * 8) << "shadow " << Brightness(shaded) << " lit " << Brightness(lit);
}

// A level's ground is a few long strips whose corners lie far off to both sides of the camera; every level
// with a shadow map shows the box's shadow on it all the same, per-vertex lighting included.
TEST_F(GlRendererTest, EveryLevelWithShadowsShowsThemOnAGroundReachingFarToTheSides) {
    GameObject* ground = m_engine->Find("Ground");
    ASSERT_NE(ground, nullptr);
    ground->GetComponent<MeshRenderer>()->size = {400, 1, 40};
    AtEveryShadowedLevel([&](int) { ExpectTheBoxsShadow(Frame()); });
}

// Parts wholly past the shadow distance skip the shadow map; that must change nothing on screen: a ground
// running from under the box to far beyond it keeps the box's shadow, and a far backdrop looks as it does
// with no shadow map at all.
TEST_F(GlRendererTest, PartsPastTheShadowDistanceLookTheSameAndAGroundReachingPastItKeepsItsShadow) {
    GameObject* ground = m_engine->Find("Ground");
    ASSERT_NE(ground, nullptr);
    ground->transform().SetPosition({0, -0.5f, 190});
    ground->GetComponent<MeshRenderer>()->size = {40, 1, 400};
    GameObject& backdrop = m_engine->CreateGameObject("Backdrop");
    backdrop.transform().SetPosition({0, 20, 300});
    auto* wall = backdrop.AddComponent<MeshRenderer>();
    wall->size = {800, 60, 1};
    wall->color = Color(0.3f, 0.5f, 0.2f, 1);
    m_camera->farClipPlane = 600.0f;
    const Vector3 onBackdrop{-20, 30, 299};
    AtEveryShadowedLevel([&](int level) {
        const Image image = Frame();
        ExpectTheBoxsShadow(image);
        const Rgb far = At(image, onBackdrop);
        const int resolution = m_renderer->quality().levelSettings(level).shadowResolution;
        m_renderer->quality().levelSettings(level).shadowResolution = 0;
        const Rgb unshadowed = At(Frame(), onBackdrop);
        m_renderer->quality().levelSettings(level).shadowResolution = resolution;
        EXPECT_NEAR(far.r, unshadowed.r, 1);
        EXPECT_NEAR(far.g, unshadowed.g, 1);
        EXPECT_NEAR(far.b, unshadowed.b, 1);
    });
}

TEST_F(GlRendererTest, ColourFogAndShadowsFollowRunTimeChanges) {
    const Image before = Frame();
    m_box->SetColor(Color(0.1f, 0.1f, 0.9f, 1));
    m_renderer->settings().fog.enabled = true;
    m_renderer->settings().fog.color = Color(0.1f, 0.2f, 1, 1);
    m_renderer->settings().fog.density = 0.08f;
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        m_renderer->quality().levelSettings(level).shadowResolution = 0;
    }
    const Image after = Frame();
    const Rgb top = At(after, {0, 2, 0});
    EXPECT_GT(top.b, top.r);
    // Far ground fades towards the blue fog.
    const Rgb farBefore = At(before, {-8, 0, 25});
    const Rgb farAfter = At(after, {-8, 0, 25});
    EXPECT_LT(farBefore.b, farBefore.r + 30);
    EXPECT_GT(farAfter.b, farAfter.r + 80);
    // No shadow without a shadow map.
    EXPECT_GT(Brightness(At(after, {1.6f, 0, 0})) * 10, Brightness(At(after, {4.5f, 0, 0})) * 8);
}

TEST_F(GlRendererTest, EveryQualityLevelDrawsTheSameScene) {
    LogCapture log;
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        m_renderer->quality().SetQualityLevel(level);
        const Image image = Frame();
        const RenderPipelineSettings& s = m_renderer->quality().current();
        EXPECT_EQ(m_renderer->stats().sceneWidth, static_cast<int>(320 * s.renderScale));
        const Rgb top = At(image, {0, 2, 0});
        EXPECT_GT(top.r, 100);
        EXPECT_GT(top.r, top.b + 80);
        EXPECT_GT(Pixel(image, 160, 2).b, 100);
    }
    // Every shader variant the levels need compiled.
    for (const LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_F(GlRendererTest, MultisamplingBelowTheOutputSizeStillDrawsAndBlooms) {
    // Smaller than the output, the samples are resolved before post-processing reads them.
    m_renderer->AllowSoftwareMultisampling(true);
    RenderPipelineSettings& s = m_renderer->quality().levelSettings(7);
    s.renderScale = 0.5f;
    const Image image = Frame();
    EXPECT_EQ(m_renderer->stats().sceneWidth, 160);
    const Rgb top = At(image, {0, 2, 0});
    EXPECT_GT(top.r, 100);
    EXPECT_GT(top.r, top.b + 80);
    EXPECT_GT(Pixel(image, 160, 2).b, 100);
}

TEST_F(GlRendererTest, ASoftwareRasteriserDrawsTheTopLevelWithoutSamplesUnlessAllowed) {
    if (!IsSoftwareRasteriser(m_renderer->machine().rendererName) || m_renderer->maxSamples() < 2) {
        GTEST_SKIP() << "a GPU draws the samples it is asked for";
    }
    m_renderer->quality().SetQualityLevel(7);
    const Image plain = Frame();
    const Rgb top = At(plain, {0, 2, 0});
    EXPECT_GT(top.r, top.b + 80) << "the box is drawn all the same";
    m_renderer->AllowSoftwareMultisampling(true);
    const Image sampled = Frame();
    EXPECT_GT(At(sampled, {0, 2, 0}).r, top.b + 80);
}

TEST_F(GlRendererTest, ASoftwareRasteriserDrawsTheTopLevelWithinItsPixelBudget) {
    if (!IsSoftwareRasteriser(m_renderer->machine().rendererName)) {
        GTEST_SKIP() << "a GPU draws at the size a level asks";
    }
    m_renderer->SetResolution(1920, 1080);
    const Image image = Frame();
    const RenderStats& stats = m_renderer->stats();
    EXPECT_LE(stats.sceneWidth * stats.sceneHeight, GlRenderer::kSoftwarePixelBudget);
    EXPECT_GE(stats.sceneWidth, 950) << "the budget, not much less";
    EXPECT_NEAR(static_cast<float>(stats.sceneWidth) / static_cast<float>(stats.sceneHeight), 16.0f / 9.0f, 0.01f);
    EXPECT_GT(At(image, {0, 2, 0}).r, At(image, {0, 2, 0}).b + 80) << "the box is drawn all the same";
    // Within the budget a level's own scale holds.
    m_renderer->SetResolution(1280, 720);
    m_renderer->quality().SetQualityLevel(2);
    Frame();
    EXPECT_EQ(m_renderer->stats().sceneWidth, static_cast<int>(1280 * m_renderer->quality().current().renderScale));
}

TEST_F(GlRendererTest, RoundShapesLoseSegmentsOnlyWhenSmallOnScreen) {
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        m_renderer->quality().levelSettings(level).shadowResolution = 0;
    }
    GameObject& ball = m_engine->CreateGameObject("Ball");
    auto* sphere = ball.AddComponent<MeshRenderer>();
    sphere->mesh = MeshShape::Sphere;
    sphere->radius = 1.0f;
    sphere->segments = 32;
    auto trianglesWithBallAt = [&](const Vector3& position) {
        ball.transform().SetPosition(position);
        m_engine->RunFrames(1);
        return m_renderer->stats().triangles;
    };
    ball.SetActive(false);
    m_engine->RunFrames(1);
    const int without = m_renderer->stats().triangles;
    ball.SetActive(true);
    const int full = 32 * (32 * 2 / 3) * 2;
    // Five metres away the ball is some 60 pixels across; at 300 metres, one.
    const int near = trianglesWithBallAt({0, 2.5f, -5}) - without;
    const int far = trianglesWithBallAt({3, 1, 300}) - without;
    EXPECT_LE(near, full);
    EXPECT_GT(far, 0);
    EXPECT_GT(near, far * 4) << "more segments as it comes closer";
    EXPECT_LT(far * 4, full);
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        m_renderer->quality().levelSettings(level).lodErrorPixels = 0.0f;
    }
    EXPECT_EQ(trianglesWithBallAt({3, 1, 300}) - without, full) << "no error allowed: full detail";
}

TEST_F(GlRendererTest, EachPartIsLitByThePointLightsThatReachIt) {
    m_renderer->quality().levelSettings(7).maxPointLights = 1;
    // No glow from one box's light over the other.
    m_renderer->settings().postProcess.bloomActive = false;
    m_box->transform().SetPosition({-3, 1, 0});
    m_box->color = Color(0.7f, 0.7f, 0.7f, 1);
    GameObject& other = m_engine->CreateGameObject("Other");
    other.transform().SetPosition({3, 1, 0});
    auto* otherBox = other.AddComponent<MeshRenderer>();
    otherBox->size = {2, 2, 2};
    otherBox->color = Color(0.7f, 0.7f, 0.7f, 1);
    const Image unlit = Frame();
    // Each lamp sits in front of its own box, out of reach of the other one.
    auto lamp = [&](const char* name, const Vector3& at, const Color& color) {
        GameObject& object = m_engine->CreateGameObject(name);
        object.transform().SetPosition(at);
        auto* light = object.AddComponent<Light>();
        light->type = LightType::Point;
        light->color = color;
        light->intensity = 6.0f;
        light->range = 2.5f;
    };
    lamp("Red", {-3, 1, -1.6f}, Color(1, 0, 0, 1));
    lamp("Green", {3, 1, -1.6f}, Color(0, 1, 0, 1));
    const Image lit = Frame();
    const Rgb leftBefore = At(unlit, {-3, 1, -1}), leftAfter = At(lit, {-3, 1, -1});
    const Rgb rightBefore = At(unlit, {3, 1, -1}), rightAfter = At(lit, {3, 1, -1});
    // One light per part is enough for both boxes, since each part gets its own nearest lights.
    EXPECT_GT(leftAfter.r, leftBefore.r + 25);
    EXPECT_LE(std::abs(leftAfter.g - leftBefore.g), 3);
    EXPECT_GT(rightAfter.g, rightBefore.g + 25);
    EXPECT_LE(std::abs(rightAfter.r - rightBefore.r), 3);
}

TEST_F(GlRendererTest, ALonePartLooksTheSameAsWhenItHasACopy) {
    // Without bloom no glow of the copy reaches the box.
    m_renderer->settings().postProcess.bloomActive = false;
    const Image alone = Frame();
    // Same mesh, same look: the two boxes join one draw. Far enough left that its shadow ends before the box.
    GameObject& copy = m_engine->CreateGameObject("Copy");
    copy.transform().SetPosition({-6, 1, 0});
    auto* copyBox = copy.AddComponent<MeshRenderer>();
    copyBox->size = m_box->size;
    copyBox->color = m_box->color;
    const Image withCopy = Frame();
    ExpectTheBoxsShadow(withCopy);
    EXPECT_GT(At(withCopy, {-6, 1, -1}).r, At(withCopy, {-6, 1, -1}).g + 40) << "the copy is drawn";
    // The box's front face, top and the ground where its shadow falls.
    for (float x = -0.8f; x <= 2.5f; x += 0.3f) {
        for (const Vector3& p : {Vector3(x, 0.4f, -1.0f), Vector3(x, 1.6f, -1.0f), Vector3(x, 2.0f, 0.0f),
                                 Vector3(x, 0.0f, 1.5f)}) {
            const Rgb a = At(alone, p), b = At(withCopy, p);
            EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3)
                << "at " << p.x << "," << p.y << "," << p.z;
        }
    }
}

TEST_F(GlRendererTest, PostProcessingOffAndSolidClearStillDraw) {
    m_camera->renderPostProcessing = false;
    m_camera->clearFlags = CameraClear::SolidColor;
    m_camera->backgroundColor = Color(0, 1, 0, 1);
    m_camera->transform().SetEulerAngles({-10, 0, 0});
    const Image image = Frame();
    const Rgb corner = Pixel(image, 5, 5);
    EXPECT_GT(corner.g, 240);
    EXPECT_LT(corner.r, 15);
}

TEST_F(GlRendererTest, OverlayIsDrawnOnTopAndClipped) {
    DrawList2D overlay;
    // A red bar across the top, clipped to its left half.
    overlay.AddQuad({0, 0, 320, 20}, Color(1, 0, 0, 1), nullptr, {0, 0, 1, 1}, {0, 0, 160, 20});
    m_renderer->SetOverlay(&overlay);
    const Image image = Frame();
    const Rgb inside = Pixel(image, 40, 10);
    const Rgb outside = Pixel(image, 280, 10);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_GT(outside.b, outside.r);
    m_renderer->SetOverlay(nullptr);
}

TEST_F(GlRendererTest, OverlayShapesOnAWhiteTexelOfTheTextAtlasKeepTheirColourAndOrder) {
    // A 4x4 picture: white in its top-left quarter, red elsewhere, like a text atlas with a white corner.
    auto atlas = std::make_shared<Image>();
    atlas->width = atlas->height = 4;
    atlas->rgba.assign(64, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = atlas->rgba.data() + (y * 4 + x) * 4;
            const bool white = x < 2 && y < 2;
            p[0] = 255;
            p[1] = p[2] = white ? 255 : 0;
            p[3] = 255;
        }
    }
    const Vector4 whiteUv{0.25f, 0.25f, 0.25f, 0.25f};
    DrawList2D overlay;
    // In one run of the atlas, in order: a green shape, a red glyph-like quad over part of it, and a blue
    // shape over part of the glyph.
    overlay.AddQuad({0, 0, 120, 40}, Color(0, 1, 0, 1), atlas, whiteUv);
    overlay.AddQuad({60, 0, 120, 40}, Color(1, 1, 1, 1), atlas, {0.75f, 0.75f, 1.0f, 1.0f});
    overlay.AddQuad({150, 0, 60, 40}, Color(0, 0, 1, 1), atlas, whiteUv);
    ASSERT_EQ(overlay.commands.size(), 1u);
    m_renderer->SetOverlay(&overlay);
    const Image image = Frame();
    const Rgb green = Pixel(image, 30, 20), red = Pixel(image, 100, 20), blue = Pixel(image, 170, 20);
    EXPECT_LT(green.r, 10);
    EXPECT_GT(green.g, 245);
    EXPECT_GT(red.r, 245);
    EXPECT_LT(red.g, 10);
    EXPECT_LT(blue.r, 10);
    EXPECT_GT(blue.b, 245);
    m_renderer->SetOverlay(nullptr);
}

TEST_F(GlRendererTest, TextParticlesAndScreenshotsWork) {
    GameObject& label = m_engine->CreateGameObject("Label");
    label.transform().SetPosition({0, 3.2f, 0});
    auto* text = label.AddComponent<TextMesh>();
    text->text = "GO!";
    text->anchor = TextAnchor::LowerCenter;
    text->color = Color(1, 1, 0, 1);
    GameObject& sparks = m_engine->CreateGameObject("Sparks");
    sparks.transform().SetPosition({-4, 1, 0});
    auto* particles = sparks.AddComponent<ParticleSystem>();
    particles->additive = true;
    particles->rateOverTime = 200.0f;
    const Image image = Frame(20);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_GT(m_renderer->stats().drawCalls, 3);
    // Some yellow text pixels above the box.
    int yellow = 0;
    const Vector3 s = m_camera->WorldToScreenPoint({0, 3.6f, 0});
    for (int dx = -30; dx <= 30; ++dx) {
        for (int dy = -12; dy <= 12; ++dy) {
            const Rgb c = Pixel(image, static_cast<int>(s.x) + dx, image.height - 1 - static_cast<int>(s.y) + dy);
            yellow += c.r > 150 && c.g > 150 && c.b < c.r - 60 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 20);

    const auto file = m_dir.path() / "frame.png";
    ASSERT_TRUE(m_renderer->SaveScreenshot(file));
    const ImageRef loaded = ImageFile::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 320);
    EXPECT_EQ(loaded->rgba, image.rgba);
}

TEST_F(GlRendererTest, ATextureFileDrawsOnAfterItsPixelsAreReleased) {
    Image green;
    green.width = green.height = 8;
    green.rgba.resize(8 * 8 * 4);
    for (std::size_t p = 0; p < green.rgba.size(); p += 4) {
        green.rgba[p + 1] = green.rgba[p + 3] = 255;
    }
    const auto file = m_dir.path() / "green.png";
    ASSERT_TRUE(ImageFile::SavePng(file, green));
    m_box->texture = file.string();
    m_box->color = Color(1, 1, 1, 1);
    const Rgb first = At(Frame(), {0, 2, 0});
    EXPECT_GT(first.g, 120);
    EXPECT_GT(first.g, first.r + 80);

    // The same image the box holds: uploaded, its pixels are gone and its size stays for whoever reads it.
    const ImageRef image = m_renderer->assets().LoadImage(file);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->rgba.empty());
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 8);
    // Frames later it draws the same.
    const Rgb later = At(Frame(3), {0, 2, 0});
    EXPECT_EQ(later.r, first.r);
    EXPECT_EQ(later.g, first.g);
    EXPECT_EQ(later.b, first.b);
}

TEST(GlRendererEsTest, EveryQualityLevelDrawsWithGlslEs300) {
    auto window = testing_gl::HiddenWindow(160, 90, platform::GraphicsApi::OpenGLES30);
    if (!window) {
        GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    }
    testing_support::TempDir dir;
    const auto built = testing_gl::EngineDrawingInto(*window, dir.path());
    Engine& engine = *built;
    auto& renderer = *engine.GetSubsystem<GlRenderer>();
    ASSERT_TRUE(renderer.valid());
    GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject.transform().SetPosition({0, 4, -10});
    cameraObject.transform().SetEulerAngles({15, 0, 0});
    cameraObject.AddComponent<Camera>();
    engine.CreateGameObject("Sun").AddComponent<Light>();
    GameObject& lamp = engine.CreateGameObject("Lamp");
    lamp.transform().SetPosition({0, 3, -1});
    lamp.AddComponent<Light>()->type = LightType::Point;
    auto* ground = engine.CreateGameObject("Ground").AddComponent<MeshRenderer>();
    ground->size = {40, 1, 40};
    auto* ball = engine.CreateGameObject("Ball").AddComponent<MeshRenderer>();
    ball->mesh = MeshShape::Sphere;
    ball->emission = Color(4, 4, 4, 1);
    GameObject& sparks = engine.CreateGameObject("Sparks");
    sparks.AddComponent<ParticleSystem>()->additive = true;
    engine.CreateGameObject("Dust").AddComponent<ParticleSystem>();
    renderer.settings().fog.enabled = true;
    DrawList2D overlay;
    overlay.AddQuad({0, 0, 40, 10}, Color(1, 0, 0, 1));
    renderer.SetOverlay(&overlay);
    LogCapture log;
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        renderer.quality().SetQualityLevel(level);
        engine.RunFrames(2);
        Image image;
        ASSERT_TRUE(renderer.ReadFrame(image));
        const std::size_t top = (2u * 160u + 80u) * 4u;
        EXPECT_GT(image.rgba[top + 2], image.rgba[top]) << "sky at the top";
    }
    for (const LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    engine.Shutdown();
}

TEST(GlRendererEsTest, ShadersCompileAsGlslEs300) {
    auto window = testing_gl::HiddenWindow(64, 64, platform::GraphicsApi::OpenGLES30);
    if (!window) {
        GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    }
    LogCapture log;
    auto renderer = GlRenderer::Create(*window);
    EXPECT_TRUE(renderer) << (log.Lines().empty() ? "" : log.Lines().back().text);
}

TEST(GlRendererProbeTest, TheMachineIsMeasuredOnceAndTheVerdictKeptForLaterStarts) {
    auto window = testing_gl::HiddenWindow(160, 90);
    if (!window) {
        GTEST_SKIP() << "no GL context can be made here";
    }
    testing_support::TempDir dir;
    const auto file = dir.path() / "machine_probe.json";
    const std::string key = ProbeCacheKey(window->rendererName(), window->drawableWidth(), window->drawableHeight());
    {
        auto first = GlRenderer::Create(*window, {}, file);
        ASSERT_TRUE(first);
        ASSERT_GT(first->machine().probePassMs, 0.0);
        EXPECT_EQ(ReadProbeCache(file, key), first->machine().probePassMs);
    }
    // A kept verdict is used as it stands: one slower than any real pass here picks the cheapest level.
    ASSERT_TRUE(WriteProbeCache(file, key, 900.0));
    {
        auto later = GlRenderer::Create(*window, {}, file);
        ASSERT_TRUE(later);
        EXPECT_EQ(later->machine().probePassMs, 900.0);
        EXPECT_EQ(later->quality().defaultLevel(), 0);
    }
    // Another renderer's verdict is not this one's: it is measured again and replaced.
    ASSERT_TRUE(WriteProbeCache(file, ProbeCacheKey("another renderer", 160, 90), 900.0));
    {
        auto other = GlRenderer::Create(*window, {}, file);
        ASSERT_TRUE(other);
        EXPECT_LT(other->machine().probePassMs, 900.0);
        EXPECT_EQ(ReadProbeCache(file, key), other->machine().probePassMs);
    }
}

}
}
