#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RendererComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Draws a procedural shape or a glTF model with a material. Changed fields take effect at the next frame
/// drawn (shape fields rebuild the model).
class MeshRenderer : public RendererComponent {
public:
    MeshShape mesh = MeshShape::Box;
    /// Box: full size in metres.
    Vector3 size{1.0f};
    /// Sphere, cylinder, capsule: metres.
    float radius = 0.5f;
    /// Cylinder, capsule: full height in metres.
    float height = 2.0f;
    /// Round shapes: segments round the axis.
    int segments = 24;
    /// Track: the surface line in x-y (metres), its depth along z and the thickness below it.
    std::vector<Vector2> profile;
    float depth = 4.0f;
    float thickness = 2.0f;
    /// Model: a .gltf or .glb file under the assets folder.
    std::string model;

    /// Linear RGBA, multiplying the texture.
    Color color{1.0f};
    /// An image file under the assets folder; empty for none.
    std::string texture;
    Vector2 textureScale{1.0f};
    /// Linear RGB light given off; above 1 glows under bloom.
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float smoothness = 0.25f;
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Seen through by the colour's alpha (0 clear, 1 solid) and casting no shadow; otherwise the alpha
    /// is ignored.
    bool translucent = false;

    static void Describe(TypeBuilder<MeshRenderer>& type);

    void SetColor(const Color& c) { color = c; }
    /// Replaces the drawn model (e.g. one built in code); the shape fields no longer apply.
    void SetModel(ModelRef model);
    /// Rebuilds the model from the shape fields now.
    void Rebuild();
    const ModelRef& currentModel() const { return m_item.model; }

    void SyncRenderItems() override;

protected:
    void Register(RenderScene& scene) override;
    void Unregister(RenderScene& scene) override;

private:
    struct Shape {
        MeshShape mesh;
        Vector3 size;
        float radius, height, depth, thickness;
        int segments;
        std::vector<Vector2> profile;
        std::string model;
        bool operator==(const Shape&) const = default;
    };
    Shape CurrentShape() const { return {mesh, size, radius, height, depth, thickness, segments, profile, model}; }
    ModelRef BuildModel();
    /// Coarser versions of a round shape for the renderer to draw when it is small on screen.
    void BuildLods(int segments, const std::function<MeshData(int)>& build, const std::string& keyPrefix);

    MeshItem m_item;
    ImageRef m_texture;
    std::string m_loadedTexture;
    Shape m_builtShape{};
    bool m_customModel = false;
};

}
