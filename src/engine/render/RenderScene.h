#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

/// A version of a round shape's model with fewer segments.
struct MeshLod {
    ModelRef model;
    /// Segments round the shape's axis.
    int segments = 0;
};

/// A model placed by a transform. Owned by its component, which registers it while enabled.
struct MeshItem {
    const Transform* transform = nullptr;
    ModelRef model;
    /// Round shapes (sphere, cylinder, capsule): the radius round the axis in local metres, the segments of
    /// `model` and coarser versions, finest first. The renderer draws the coarsest whose outline still
    /// looks round at the size it covers on screen. Zero / empty: always `model`.
    float roundRadius = 0.0f;
    int segments = 0;
    std::vector<MeshLod> lods;
    /// Multiplies each part's colour; emission adds to the part's.
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Blended over what lies behind it by the colour's alpha, after the opaque geometry; hides nothing
    /// behind it and casts no shadow.
    bool translucent = false;
};

enum class LightType { Directional, Point };

struct LightItem {
    const Transform* transform = nullptr;
    LightType type = LightType::Directional;
    /// Linear RGB.
    Color color{1.0f};
    float intensity = 1.0f;
    /// Metres; point lights fade to nothing at this distance.
    float range = 10.0f;
    /// Directional lights only: casts the scene's shadow.
    bool shadows = true;
};

enum class CameraClear { Skybox, SolidColor, DepthOnly };

struct CameraItem {
    const Transform* transform = nullptr;
    /// Vertical field of view, in degrees.
    float fieldOfView = 60.0f;
    /// Metres.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CameraClear clear = CameraClear::Skybox;
    /// Linear RGB; used by SolidColor.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Bloom and tone mapping for this camera.
    bool postProcessing = true;
    /// The renderer's dynamic resolution factor applies to this camera.
    bool allowDynamicResolution = false;
    /// Cameras draw in increasing depth; later ones draw over earlier ones.
    int depth = 0;
};

/// One live particle, in the system's space (world or the transform's local space).
struct Particle {
    Vector3 position{0.0f};
    /// Metres, full width of the billboard.
    float size = 0.1f;
    /// Linear RGBA.
    Color color{1.0f};
    /// Degrees about the view axis.
    float rotation = 0.0f;
};

struct ParticleItem {
    const Transform* transform = nullptr;
    /// True: positions are world space; false: local to the transform.
    bool worldSpace = true;
    std::vector<Particle> particles;
    /// Optional; null draws a soft round spot.
    ImageRef texture;
    /// Added to what lies behind (fire, sparks) instead of blended over it (dust, smoke).
    bool additive = false;
    int sortingOrder = 0;
};

/// One corner of a world-space quad, in the item's local space (metres).
struct QuadVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Color color{1.0f};
};

/// Sprites and 3D text: textured quads (4 vertices each, counter-clockwise) drawn after opaque geometry,
/// by increasing sorting order and, within one order, back to front.
struct WorldQuadItem {
    const Transform* transform = nullptr;
    ImageRef image;
    std::vector<QuadVertex> vertices;
    /// Multiplies every vertex colour.
    Color tint{1.0f};
    int sortingOrder = 0;
};

/// Something (a component) that copies its state into its items just before they are drawn.
class RenderSync {
public:
    virtual void SyncRenderItems() = 0;

protected:
    ~RenderSync() = default;
};

/// What the renderer draws this frame: items registered by enabled components.
class RenderScene {
public:
    void AddSync(RenderSync* sync) { AddTo(m_syncs, sync); }
    void RemoveSync(RenderSync* sync) { RemoveFrom(m_syncs, sync); }
    /// Called by the renderer at the start of each frame's drawing.
    void SyncAll() {
        for (std::size_t i = 0; i < m_syncs.size(); ++i) {
            m_syncs[i]->SyncRenderItems();
        }
    }
    void Add(MeshItem* item) { AddTo(m_meshes, item); }
    void Remove(MeshItem* item) { RemoveFrom(m_meshes, item); }
    void Add(LightItem* item) { AddTo(m_lights, item); }
    void Remove(LightItem* item) { RemoveFrom(m_lights, item); }
    void Add(CameraItem* item) { AddTo(m_cameras, item); }
    void Remove(CameraItem* item) { RemoveFrom(m_cameras, item); }
    void Add(ParticleItem* item) { AddTo(m_particles, item); }
    void Remove(ParticleItem* item) { RemoveFrom(m_particles, item); }
    void Add(WorldQuadItem* item) { AddTo(m_quads, item); }
    void Remove(WorldQuadItem* item) { RemoveFrom(m_quads, item); }

    const std::vector<MeshItem*>& meshes() const { return m_meshes; }
    const std::vector<LightItem*>& lights() const { return m_lights; }
    const std::vector<CameraItem*>& cameras() const { return m_cameras; }
    const std::vector<ParticleItem*>& particles() const { return m_particles; }
    const std::vector<WorldQuadItem*>& quads() const { return m_quads; }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        if (item && std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    std::vector<RenderSync*> m_syncs;
    std::vector<MeshItem*> m_meshes;
    std::vector<LightItem*> m_lights;
    std::vector<CameraItem*> m_cameras;
    std::vector<ParticleItem*> m_particles;
    std::vector<WorldQuadItem*> m_quads;
};

}
