#pragma once

#include "engine/render/MeshData.h"

#include <vector>

namespace engine {

/// A ground profile extruded along z into a closed solid.
struct TrackProfile {
    /// The surface line in the x-y plane, in metres, in riding order; at least two points.
    std::vector<Vector2> points;
    /// Extent along z, in metres, centred on z = 0.
    float depth = 4.0f;
    /// How far the solid reaches below the profile's lowest point, in metres.
    float thickness = 2.0f;
    /// Metres of surface per texture repeat.
    float textureLength = 4.0f;
    /// Neighbouring surface segments closer than this share normals, in degrees.
    float smoothingAngle = 35.0f;
};

/// Procedural meshes, centred on the local origin, with unit normals and uvs.
class MeshBuilder {
public:
    /// A box of the given full size, in metres.
    static MeshData Box(const Vector3& size);
    /// A sphere about the origin; `segments` around y, `rings` from pole to pole.
    static MeshData Sphere(float radius, int segments = 24, int rings = 16);
    /// A cylinder along y of full height `height`, with caps.
    static MeshData Cylinder(float radius, float height, int segments = 24);
    /// A capsule along y whose full height (caps included) is `height`; never shorter than 2 × radius.
    static MeshData Capsule(float radius, float height, int segments = 24, int rings = 16);
    /// The profile extruded from z = -depth/2 to +depth/2 down to the bottom; closed (watertight).
    /// A profile of fewer than two distinct points gives an empty mesh and a log line.
    static MeshData Track(const TrackProfile& profile);
};

}
