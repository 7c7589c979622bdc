/*
 * Rebuilds the track mesh from the profile, depth and thickness of the MeshRenderer on the same
 * object and hands its triangles to a new MeshCollider. The shape is read once, in Awake, so later
 * changes to the renderer do not reach the collider.
 */
#include "game/riding/TrackCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void TrackCollider::Describe(engine::TypeBuilder<TrackCollider>& /*type*/) {}

void TrackCollider::Awake() {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || renderer->mesh != engine::MeshShape::Track) {
        engine::Log::Warning("TrackCollider on '" + gameObject().Path() + "' needs a MeshRenderer of mesh Track");
        return;
    }
    engine::TrackProfile profile;
    profile.points = renderer->profile;
    profile.depth = renderer->depth;
    profile.thickness = renderer->thickness;
    const engine::MeshData mesh = engine::MeshBuilder::Track(profile);
    auto collider = std::make_unique<engine::MeshCollider>();
    collider->vertices = mesh.positions;
    collider->triangles.assign(mesh.indices.begin(), mesh.indices.end());
    // The collider is filled first, because ownership passes to the object here.
    gameObject().AttachComponent(std::move(collider));
}

}
