/*
 * Fills an engine with a fixed outdoor scene and, separately, a 2D draw list with a mock game
 * interface. The scene is built from literal positions and one height function, which places the
 * track, the bike and the props along it. Variation among the props comes from loop indices and
 * remainders, not random numbers, so the same objects come out each time. Meshes follow one order:
 * create the renderer, set its shape fields, then call Rebuild. The overlay doesn't depend on the
 * scene; it needs just the renderer's font and the target size.
 */
#include "DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

#include <cmath>

namespace bench {

using namespace engine;

namespace {

// The position is relative to the parent, or to the world when there is none. Size, radius and the
// like still have their defaults on return, so the caller sets them and then calls Rebuild.
MeshRenderer& AddMesh(Engine& engine, const char* name, MeshShape shape, const Vector3& position,
                      const Color& color, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateGameObject(name, parent);
    object.transform().SetLocalPosition(position);
    auto* mesh = object.AddComponent<MeshRenderer>();
    mesh->mesh = shape;
    mesh->color = color;
    return *mesh;
}

// Height of the bare ground, never beyond 1.8 either way. The ramp and table top are not included,
// so anything placed above them has to add their height itself.
float Ground(float x) {
    return 1.2f * std::sin(x * 0.15f) + 0.6f * std::sin(x * 0.41f + 1.0f);
}

}

void BuildDemoScene(Engine& engine) {
    GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({9, 5.5f, -17});
    cameraObject.transform().SetEulerAngles({11, 0, 0});
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 400.0f;

    GameObject& sun = engine.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({38, 35, 0});
    auto* sunLight = sun.AddComponent<Light>();
    sunLight->intensity = 1.7f;
    sunLight->color = Color(1.0f, 0.93f, 0.82f, 1);

    // The track: rolling ground with a kicker ramp and a table top.
    std::vector<Vector2> profile;
    for (float x = -40.0f; x <= 120.0f; x += 1.0f) {
        float y = Ground(x);
        // The three pieces meet without a step: the ramp climbs 6 * 0.45 = 2.7, the table top
        // holds 2.7, and the far side falls from 2.7 at x = 24 to 0 at x = 30. At x = 27 it adds
        // 1.35.
        if (x > 10.0f && x < 16.0f) {
            y += (x - 10.0f) * 0.45f;
        } else if (x >= 16.0f && x < 24.0f) {
            y += 2.7f;
        } else if (x >= 24.0f && x < 30.0f) {
            y += 2.7f * (30.0f - x) / 6.0f;
        }
        profile.emplace_back(x, y);
    }
    MeshRenderer& track = AddMesh(engine, "Track", MeshShape::Track, {0, 0, 0}, Color(0.36f, 0.27f, 0.18f, 1));
    track.profile = profile;
    track.depth = 6.0f;
    track.thickness = 4.0f;
    track.Rebuild();
    // The top face lies at -3 + 0.5 = -2.5, below the lowest ground of -1.8, so the field stays
    // under the track's surface. The tree trunks, 3 high and centred at -1, stand exactly on it.
    MeshRenderer& field = AddMesh(engine, "Field", MeshShape::Box, {40, -3.0f, 40}, Color(0.30f, 0.52f, 0.22f, 1));
    field.size = {400, 1, 80};
    field.Rebuild();

    // The vehicle: a body, forks, two wheels and a rider (about a dozen meshes).
    GameObject& bike = engine.CreateGameObject("Bike");
    bike.transform().SetPosition({4, Ground(4) + 0.55f, 0});
    bike.transform().SetEulerAngles({0, 0, 8});
    MeshRenderer& body = AddMesh(engine, "body", MeshShape::Box, {0, 0.45f, 0}, Color(0.85f, 0.1f, 0.08f, 1), &bike);
    body.size = {1.3f, 0.35f, 0.35f};
    body.smoothness = 0.7f;
    body.Rebuild();
    for (float side : {-0.7f, 0.7f}) {
        GameObject& wheel = engine.CreateGameObject("wheel", &bike);
        wheel.transform().SetLocalPosition({side, 0.0f, 0});
        // Lays the cylinder on its side so that its axis points across the bike. The hub is a
        // child of the wheel and inherits this turn, while the fork hangs on the bike to stay
        // upright.
        wheel.transform().SetLocalEulerAngles({90, 0, 0});
        auto* tyre = wheel.AddComponent<MeshRenderer>();
        tyre->mesh = MeshShape::Cylinder;
        tyre->radius = 0.42f;
        tyre->height = 0.22f;
        tyre->color = Color(0.05f, 0.05f, 0.05f, 1);
        tyre->Rebuild();
        MeshRenderer& hub = AddMesh(engine, "hub", MeshShape::Cylinder, {0, 0, 0}, Color(0.7f, 0.7f, 0.75f, 1), &wheel);
        hub.radius = 0.12f;
        // Slightly wider than the tyre's 0.22, so the hub shows by 0.02 on each side instead of
        // being hidden inside it.
        hub.height = 0.26f;
        hub.smoothness = 0.9f;
        hub.Rebuild();
        MeshRenderer& fork = AddMesh(engine, "fork", MeshShape::Capsule, {side * 0.75f, 0.35f, 0},
                                     Color(0.6f, 0.6f, 0.65f, 1), &bike);
        fork.radius = 0.05f;
        fork.height = 0.8f;
        fork.Rebuild();
    }
    MeshRenderer& rider = AddMesh(engine, "rider", MeshShape::Capsule, {-0.1f, 1.05f, 0}, Color(0.15f, 0.2f, 0.5f, 1), &bike);
    rider.radius = 0.2f;
    rider.height = 0.9f;
    rider.Rebuild();
    MeshRenderer& helmet = AddMesh(engine, "helmet", MeshShape::Sphere, {0.05f, 1.62f, 0}, Color(1, 0.85f, 0.1f, 1), &bike);
    helmet.radius = 0.17f;
    helmet.smoothness = 0.85f;
    helmet.Rebuild();
    MeshRenderer& lamp = AddMesh(engine, "HeadLight", MeshShape::Sphere, {0.68f, 0.62f, 0}, Color(1, 1, 1, 1), &bike);
    lamp.radius = 0.07f;
    lamp.emission = Color(6, 5.5f, 4, 1);
    lamp.Rebuild();

    // Props: crates along the track, posts with glowing tops, trees behind.
    int count = 0;
    for (int i = 0; i < 40; ++i) {
        const float x = -30.0f + static_cast<float>(i) * 3.7f;
        MeshRenderer& crate = AddMesh(engine, "crate", MeshShape::Box, {x, Ground(x) + 0.4f, 2.2f},
                                      Color(0.62f, 0.42f, 0.2f, 1));
        crate.size = Vector3(0.8f);
        crate.Rebuild();
        // Gives each crate a different yaw below 90 degrees: 0, 37, 74, then 111 % 90 = 21.
        crate.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
        ++count;
    }
    for (int i = 0; i < 30; ++i) {
        const float x = -35.0f + static_cast<float>(i) * 5.0f;
        MeshRenderer& post = AddMesh(engine, "post", MeshShape::Cylinder, {x, Ground(x) + 1.0f, -2.8f},
                                     Color(0.85f, 0.85f, 0.85f, 1));
        post.radius = 0.08f;
        post.height = 2.0f;
        post.segments = 10;
        post.Rebuild();
        MeshRenderer& bulb = AddMesh(engine, "bulb", MeshShape::Sphere, {x, Ground(x) + 2.1f, -2.8f},
                                     Color(1, 0.8f, 0.4f, 1));
        bulb.radius = 0.14f;
        bulb.segments = 10;
        bulb.emission = Color(i % 2 ? 3.0f : 0.4f, i % 2 ? 2.0f : 2.5f, i % 2 ? 0.6f : 3.0f, 1);
        bulb.Rebuild();
        count += 2;
    }
    for (int i = 0; count < 200; ++i) {
        const float x = -45.0f + static_cast<float>(i) * 2.9f;
        // Spreads the trees over five rows in a shuffled order: z = 12, 20, 28, 16, 24, then again
        // from 12.
        const float z = 12.0f + static_cast<float>((i * 7) % 5) * 4.0f;
        MeshRenderer& trunk = AddMesh(engine, "trunk", MeshShape::Cylinder, {x, -1.0f, z}, Color(0.35f, 0.22f, 0.12f, 1));
        trunk.radius = 0.25f;
        trunk.height = 3.0f;
        trunk.segments = 8;
        trunk.Rebuild();
        MeshRenderer& crown = AddMesh(engine, "crown", MeshShape::Sphere, {x, 1.8f + static_cast<float>(i % 3) * 0.4f, z},
                                      Color(0.16f + 0.04f * static_cast<float>(i % 3), 0.42f, 0.14f, 1));
        crown.radius = 1.4f + 0.2f * static_cast<float>(i % 4);
        crown.segments = 14;
        crown.Rebuild();
        count += 2;
    }

    for (float x : {-5.0f, 25.0f}) {
        GameObject& lampObject = engine.CreateGameObject("PointLight");
        lampObject.transform().SetPosition({x, Ground(x) + 2.5f, -1.5f});
        auto* point = lampObject.AddComponent<Light>();
        point->type = LightType::Point;
        point->color = Color(1.0f, 0.6f, 0.25f, 1);
        point->intensity = 12.0f;
        point->range = 9.0f;
    }

    GameObject& dirtObject = engine.CreateGameObject("dirt", &bike);
    dirtObject.transform().SetLocalPosition({-0.9f, -0.3f, 0});
    dirtObject.transform().SetLocalEulerAngles({-20, -90, 0});
    auto* dirt = dirtObject.AddComponent<ParticleSystem>();
    // In world space, dirt already thrown stays where it is when the bike moves, although the
    // emitter is its child.
    dirt->simulationSpace = SimulationSpace::World;
    dirt->rateOverTime = 120.0f;
    // Leaves headroom: 120 per second living at most 1.1 s makes about 132 at once.
    dirt->maxParticles = 300;
    dirt->startSpeed = {2.0f, 5.0f};
    dirt->startLifetime = {0.5f, 1.1f};
    dirt->startSize = {0.12f, 0.3f};
    dirt->gravityModifier = 0.6f;
    dirt->startColor = Color(0.45f, 0.33f, 0.22f, 0.9f);
    dirt->endColor = Color(0.5f, 0.42f, 0.33f, 0.0f);
    dirt->endSize = 2.5f;

    GameObject& sparkObject = engine.CreateGameObject("FinishParticle");
    // Ground leaves out the table top here, so 3.8 is its 2.7 plus 1.1 of clearance. The label
    // sits 0.8 higher.
    sparkObject.transform().SetPosition({17, Ground(17) + 3.8f, 0});
    sparkObject.transform().SetEulerAngles({-90, 0, 0});
    auto* sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks->additive = true;
    sparks->shape = ParticleShape::Sphere;
    sparks->rateOverTime = 60.0f;
    sparks->bursts = {{0.0f, 80}};
    sparks->duration = 2.0f;
    sparks->startSpeed = {1.5f, 4.0f};
    sparks->startSize = {0.08f, 0.2f};
    sparks->gravityModifier = 0.3f;
    sparks->startColor = Color(3.0f, 1.8f, 0.5f, 1);
    sparks->endColor = Color(1.0f, 0.2f, 0.05f, 0);

    GameObject& label = engine.CreateGameObject("Label");
    label.transform().SetPosition({17, Ground(17) + 4.6f, 0});
    auto* text = label.AddComponent<TextMesh>();
    text->text = "GO!";
    text->characterSize = 1.2f;
    text->fontStyle = FontStyle::Bold;
    text->anchor = TextAnchor::LowerCenter;
    text->color = Color(1, 0.92f, 0.1f, 1);

    Renderer* renderer = engine.GetSubsystem<Renderer>();
    // An engine without a renderer still gets the whole scene, just no fog.
    if (renderer) {
        renderer->settings().fog.enabled = true;
        renderer->settings().fog.density = 0.006f;
    }
}

void BuildDemoOverlay(Renderer& renderer, DrawList2D& list, int width, int height) {
    list.Clear();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Sizes are written for a height of 720 and scaled by it, so at 1440 u is 2. Using u for
    // widths too keeps the buttons square at any aspect ratio.
    const float u = h / 720.0f;
    // Control buttons at the bottom corners.
    for (float x : {30.0f * u, 150.0f * u, w - 250.0f * u, w - 130.0f * u}) {
        list.AddQuad({x, h - 130.0f * u, 100.0f * u, 100.0f * u}, Color(0, 0, 0, 0.35f));
        // Inset by 8 on each side, 8 + 84 + 8 = 100, which leaves the darker quad visible as a
        // border.
        list.AddQuad({x + 8 * u, h - 122.0f * u, 84.0f * u, 84.0f * u}, Color(1, 1, 1, 0.25f));
    }
    // A progress bar at the top, clipped to its fill.
    list.AddQuad({w * 0.3f, 24 * u, w * 0.4f, 14 * u}, Color(0, 0, 0, 0.4f));
    // Same rectangle as the background, but the last argument clips it to 0.25 of the 0.4 width,
    // so the bar looks 62.5% full.
    list.AddQuad({w * 0.3f, 24 * u, w * 0.4f, 14 * u}, Color(1, 0.8f, 0.1f, 0.9f), nullptr, {0, 0, 1, 1},
                 {w * 0.3f, 24 * u, w * 0.25f, 14 * u});
    auto font = renderer.fonts().Get(FontStyle::Bold);
    // Without a font the list keeps the buttons and the bar and just has no text.
    if (!font) {
        return;
    }
    // Glyph boxes are multiplied by size, so one layout scale serves all three labels. Because y
    // is flipped, the v coordinates are swapped as well, or the letters would appear upside down.
    auto label = [&](const char* text, Vector2 at, float size, Color color) {
        const TextLayout layout = font->Layout(text);
        for (const GlyphQuad& g : layout.glyphs) {
            // Layout is y up from the anchor; the overlay is y down from the top-left.
            list.AddQuad({at.x + g.min.x * size, at.y - g.max.y * size, (g.max.x - g.min.x) * size, (g.max.y - g.min.y) * size},
                         color, font->atlas(), {g.uvMin.x, g.uvMax.y, g.uvMax.x, g.uvMin.y});
        }
    };
    label("00:12.48", {24 * u, 20 * u}, 44 * u, Color(1, 1, 1, 1));
    label("Flips 3   Stars 250", {24 * u, 70 * u}, 28 * u, Color(1, 0.92f, 0.2f, 1));
    label("16.7 ms (60 fps)", {w - 260 * u, 20 * u}, 26 * u, Color(1, 0.92156863f, 0.015686275f, 1));
}

}
