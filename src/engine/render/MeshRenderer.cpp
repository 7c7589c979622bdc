#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <sstream>

namespace engine {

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
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

void MeshRenderer::SetModel(ModelRef newModel) {
    m_customModel = newModel != nullptr;
    m_item.model = std::move(newModel);
    if (!m_customModel) {
        Rebuild();
    }
}

void MeshRenderer::Rebuild() {
    m_customModel = false;
    m_item.model = BuildModel();
}

ModelRef MeshRenderer::BuildModel() {
    m_builtShape = CurrentShape();
    Renderer* r = renderer();
    const int seg = std::clamp(segments, 3, 256);
    std::ostringstream key;
    std::function<MeshData()> build;
    switch (mesh) {
    case MeshShape::Box:
        key << "Box " << size.x << ' ' << size.y << ' ' << size.z;
        build = [s = size] { return MeshBuilder::Box(s); };
        break;
    case MeshShape::Sphere:
        key << "Sphere " << radius << ' ' << seg;
        build = [rad = radius, seg] { return MeshBuilder::Sphere(rad, seg, std::max(seg * 2 / 3, 4)); };
        break;
    case MeshShape::Cylinder:
        key << "Cylinder " << radius << ' ' << height << ' ' << seg;
        build = [rad = radius, h = height, seg] { return MeshBuilder::Cylinder(rad, h, seg); };
        break;
    case MeshShape::Capsule:
        key << "Capsule " << radius << ' ' << height << ' ' << seg;
        build = [rad = radius, h = height, seg] { return MeshBuilder::Capsule(rad, h, seg, std::max(seg * 2 / 3, 4)); };
        break;
    case MeshShape::Track: {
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
    scene.Add(&m_item);
}

void MeshRenderer::Unregister(RenderScene& scene) {
    scene.Remove(&m_item);
}

void MeshRenderer::SyncRenderItems() {
    if (!m_customModel && !(CurrentShape() == m_builtShape)) {
        m_item.model = BuildModel();
    }
    if (texture != m_loadedTexture) {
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
}

}
