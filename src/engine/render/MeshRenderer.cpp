/*
 * Turns the component's shape fields into a model and keeps the scene's render item up to date.
 * BuildModel records the shape it used in m_builtShape; SyncRenderItems compares the fields with
 * that record and rebuilds only on a difference, whereas material fields are copied on each call.
 * Box and round shapes go through the renderer's assets under a text key made from their
 * dimensions, and round ones also get coarser versions. A model given to SetModel turns this
 * tracking off until Rebuild or a null model brings the shape back.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <sstream>

namespace engine {
namespace {

/// Fewer segments than this no longer read as round.
constexpr int kMinLodSegments = 6;

} // namespace

// Pairs text names with member pointers; sortingOrder is inherited, the others are declared in
// this class.
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("height", &MeshRenderer::height)
        .Field("segments", &MeshRenderer::segments)
        .Field("profile", &MeshRenderer::profile)
        .Field("depth", &MeshRenderer::depth)
        .Field("thickness", &MeshRenderer::thickness)
        .Field("model", &MeshRenderer::model)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureScale", &MeshRenderer::textureScale)
        .Field("emission", &MeshRenderer::emission)
        .Field("smoothness", &MeshRenderer::smoothness)
        .Field("unlit", &MeshRenderer::unlit)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("translucent", &MeshRenderer::translucent)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

void MeshRenderer::SetModel(ModelRef newModel) {
    // Has to be read before the move below, which leaves newModel null.
    m_customModel = newModel != nullptr;
    m_item.model = std::move(newModel);
    // The coarser versions belong to the previous shape and would otherwise remain beside the new
    // model.
    m_item.roundRadius = 0.0f;
    m_item.segments = 0;
    m_item.lods.clear();
    if (!m_customModel) {
        Rebuild();
    }
}

void MeshRenderer::Rebuild() {
    m_customModel = false;
    m_item.model = BuildModel();
}

// Fills m_item.lods from finer to coarser. 24 segments give 17, 12, 8 and 6; 8 segments give just
// 6, as the later steps hit the minimum and are skipped.
void MeshRenderer::BuildLods(int seg, const std::function<MeshData(int)>& build,
                             const std::string& keyPrefix) {
    m_item.roundRadius = std::max(radius, 0.0f);
    m_item.segments = seg;
    Renderer* r = renderer();
    if (!r || r->isNull()) {
        return;
    }
    // Each step about 0.7 of the last: the outline's error grows about twofold per step.
    for (float factor : {0.7f, 0.5f, 0.35f, 0.25f}) {
        const int coarse =
            std::max(static_cast<int>(std::lround(static_cast<float>(seg) * factor)), kMinLodSegments);
        // Keeps the segment counts strictly falling, which also rules out a version no coarser
        // than the full model.
        if (coarse >= (m_item.lods.empty() ? seg : m_item.lods.back().segments)) {
            continue;
        }
        // Has the same form as BuildModel's own key, so a 17-segment version and a sphere asked
        // for with 17 segments of equal radius share one key.
        const std::string key = keyPrefix + std::to_string(coarse);
        m_item.lods.push_back(
            {r->assets().Model(key, [&] { return MakeModel(build(coarse), key); }), coarse});
    }
}

ModelRef MeshRenderer::BuildModel() {
    // Recorded before anything can fail: a missing model name is then reported once, not again on
    // each sync, until a field changes.
    m_builtShape = CurrentShape();
    m_item.roundRadius = 0.0f;
    m_item.segments = 0;
    m_item.lods.clear();
    Renderer* r = renderer();
    // The lower limit matches MeshBuilder's, so the count in the key is the count in the mesh.
    const int seg = std::clamp(segments, 3, 256);
    std::ostringstream key;
    std::function<MeshData()> build;
    switch (mesh) {
    case MeshShape::Box:
        key << "Box " << size.x << ' ' << size.y << ' ' << size.z;
        build = [s = size] { return MeshBuilder::Box(s); };
        break;
    case MeshShape::Sphere: {
        key << "Sphere " << radius << ' ';
        // Rings are two thirds of the segments, so 24 gives 16, and coarser versions thin out in
        // both directions.
        auto sphere = [rad = radius](int n) { return MeshBuilder::Sphere(rad, n, std::max(n * 2 / 3, 4)); };
        // Must come before the segment count joins the key, because BuildLods appends its own
        // counts to this prefix.
        BuildLods(seg, sphere, key.str());
        key << seg;
        build = [sphere, seg] { return sphere(seg); };
        break;
    }
    case MeshShape::Cylinder: {
        key << "Cylinder " << radius << ' ' << height << ' ';
        auto cylinder = [rad = radius, h = height](int n) { return MeshBuilder::Cylinder(rad, h, n); };
        BuildLods(seg, cylinder, key.str());
        key << seg;
        build = [cylinder, seg] { return cylinder(seg); };
        break;
    }
    case MeshShape::Capsule: {
        key << "Capsule " << radius << ' ' << height << ' ';
        auto capsule = [rad = radius, h = height](int n) {
            return MeshBuilder::Capsule(rad, h, n, std::max(n * 2 / 3, 4));
        };
        BuildLods(seg, capsule, key.str());
        key << seg;
        build = [capsule, seg] { return capsule(seg); };
        break;
    }
    case MeshShape::Track: {
        // Texture length and smoothing angle are not set here and keep TrackProfile's defaults.
        TrackProfile track;
        track.points = profile;
        track.depth = depth;
        track.thickness = thickness;
        // Tracks are one of a kind: not shared.
        return MakeModel(MeshBuilder::Track(track), name());
    }
    case MeshShape::Model:
        if (model.empty()) {
            Log::Warning("MeshRenderer on '" + gameObject().Path() + "': no model file given");
            return nullptr;
        }
        if (r) {
            return r->assets().LoadModel(engine().AssetPath(model));
        }
        return nullptr;
    }
    // Without a renderer there are no assets to share through, so the mesh is built for this
    // component alone.
    if (!r) {
        return MakeModel(build(), key.str());
    }
    return r->assets().Model(key.str(), [&] { return MakeModel(build(), key.str()); });
}

void MeshRenderer::Register(RenderScene& scene) {
    m_item.transform = &transform();
    if (!m_customModel) {
        m_item.model = BuildModel();
    }
    // The scene gets the address of m_item, and Unregister passes the same address to take it out;
    // later changes are written into the item in place.
    scene.Add(&m_item);
}

void MeshRenderer::Unregister(RenderScene& scene) {
    scene.Remove(&m_item);
}

void MeshRenderer::SyncRenderItems() {
    // A custom model is left alone here, whatever happens to the shape fields.
    if (!m_customModel && !(CurrentShape() == m_builtShape)) {
        m_item.model = BuildModel();
    }
    if (texture != m_loadedTexture) {
        // Noted before loading, so a path that yields no image is not tried again on each sync.
        m_loadedTexture = texture;
        m_texture = texture.empty() || !renderer() ? nullptr : renderer()->assets().LoadImage(engine().AssetPath(texture));
    }
    Material& m = m_item.material;
    m.color = color;
    m.texture = m_texture;
    m.textureScale = textureScale;
    m.emission = emission;
    m.smoothness = smoothness;
    m.unlit = unlit;
    m_item.castShadows = castShadows;
    m_item.receiveShadows = receiveShadows;
    m_item.translucent = translucent;
}

}
