/*
 * Extrudes a surface line into a closed solid. The line is cleaned, closed into an outline by two
 * bottom points and put in clockwise order, on which the normals and the wall winding depend. Each
 * outline edge then becomes a wall quad along z, and the triangulated outline is used twice for
 * the front and back caps. Surface edges come first in the outline, so an edge's index alone tells
 * whether its normals may be smoothed.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Drops non-finite points and those within 0.0001 of the last one kept, because an edge without
// length has no direction to normalize. Measuring from the last kept point means a run of tiny
// steps still yields a point once they add up.
std::vector<Vector2> CleanProfile(const std::vector<Vector2>& points) {
    std::vector<Vector2> clean;
    for (const Vector2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            continue;
        }
        if (clean.empty() || glm::distance(clean.back(), p) > 1e-4f) {
            clean.push_back(p);
        }
    }
    return clean;
}

// For an edge running towards +x this gives (0, 1), straight up. The two points must differ.
Vector2 OutwardNormal(const Vector2& a, const Vector2& b) {
    const Vector2 d = glm::normalize(b - a);
    // The polygon is clockwise, so the outside lies to the left of each edge.
    return {-d.y, d.x};
}

}

MeshData MeshBuilder::Track(const TrackProfile& profile) {
    MeshData mesh;
    std::vector<Vector2> top = CleanProfile(profile.points);
    if (top.size() < 2) {
        Log::Warning("MeshBuilder: a track profile needs at least two distinct points; the track is empty");
        return mesh;
    }
    float lowest = top.front().y;
    for (const Vector2& p : top) {
        lowest = std::min(lowest, p.y);
    }
    // The minimum thickness keeps the bottom below the lowest surface point, so the side edges
    // have length.
    const float bottom = lowest - std::max(profile.thickness, 0.01f);
    // Closed outline: the surface, then down and back along the bottom.
    std::vector<Vector2> outline = top;
    outline.emplace_back(top.back().x, bottom);
    outline.emplace_back(top.front().x, bottom);
    // A surface running left to right gives a clockwise outline. For one running right to left
    // only the surface is reversed and the bottom points are added anew; reversing the whole
    // outline would put the bottom edge first and break the surface-edges-first order.
    if (PolygonTriangulator::SignedArea2(outline) > 0.0f) {
        std::reverse(top.begin(), top.end());
        outline = top;
        outline.emplace_back(top.back().x, bottom);
        outline.emplace_back(top.front().x, bottom);
    }
    // Two surface points give n = 4 edges: 0 is the surface, 1 a side, 2 the bottom and 3 the side
    // that closes the loop.
    const std::size_t surfaceEdges = top.size() - 1;
    const std::size_t n = outline.size();
    const float halfDepth = std::max(profile.depth, 0.01f) * 0.5f;
    const float texLength = profile.textureLength > 0.0f ? profile.textureLength : 1.0f;
    // Compared with dot products of unit normals, where a smaller angle means a larger value: 35
    // degrees gives about 0.819.
    const float smoothCos = std::cos(profile.smoothingAngle * std::numbers::pi_v<float> / 180.0f);

    std::vector<Vector2> normals(n);
    for (std::size_t e = 0; e < n; ++e) {
        normals[e] = OutwardNormal(outline[e], outline[(e + 1) % n]);
    }
    auto isSurface = [&](std::size_t e) { return e < surfaceEdges; };

    // Walls: one quad per outline edge, its own vertices so corners stay sharp.
    float along = 0.0f;
    for (std::size_t e = 0; e < n; ++e) {
        const Vector2 a = outline[e], b = outline[(e + 1) % n];
        Vector2 na = normals[e], nb = normals[e];
        if (isSurface(e)) {
            // Both edges at a joint compute the same average, so shading runs smoothly across
            // their separate vertices. The index checks keep the sides out of it, leaving the ends
            // of the surface sharp.
            if (e > 0 && glm::dot(normals[e - 1], normals[e]) > smoothCos) {
                na = glm::normalize(normals[e - 1] + normals[e]);
            }
            if (e + 1 < surfaceEdges && glm::dot(normals[e + 1], normals[e]) > smoothCos) {
                nb = glm::normalize(normals[e + 1] + normals[e]);
            }
        }
        const float length = glm::distance(a, b);
        // The distance carries on from edge to edge so the texture does not jump: at 4 m per
        // repeat a first edge of 6 m covers u 0 to 1.5 and the next starts at 1.5.
        const float u0 = along / texLength, u1 = (along + length) / texLength;
        along += length;
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), {Vector3(a, halfDepth), Vector3(b, halfDepth),
                                                     Vector3(b, -halfDepth), Vector3(a, -halfDepth)});
        mesh.normals.insert(mesh.normals.end(),
                            {Vector3(na, 0.0f), Vector3(nb, 0.0f), Vector3(nb, 0.0f), Vector3(na, 0.0f)});
        const float v = 2.0f * halfDepth / texLength;
        mesh.uvs.insert(mesh.uvs.end(), {Vector2(u0, 0.0f), Vector2(u1, 0.0f), Vector2(u1, v), Vector2(u0, v)});
        // a+ → b+ → b- is counter-clockwise seen from outside for a clockwise outline.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh.indices.push_back(base + i);
        }
    }

    // Caps: the outline triangulated, front (+z) and back (-z).
    const std::vector<std::uint32_t> tris = PolygonTriangulator::Triangulate(outline);
    // Caps repeat the outline's vertices because their normals point along z, unlike those of the
    // walls.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? halfDepth : -halfDepth;
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const Vector2& p : outline) {
            mesh.positions.emplace_back(p, z);
            mesh.normals.emplace_back(0.0f, 0.0f, side == 0 ? 1.0f : -1.0f);
            mesh.uvs.emplace_back(p.x / texLength, p.y / texLength);
        }
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            // The front takes the triangulator's order as it is, which must therefore be
            // counter-clockwise; the back swaps two corners to face -z.
            if (side == 0) {
                mesh.indices.insert(mesh.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
            } else {
                mesh.indices.insert(mesh.indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
            }
        }
    }
    mesh.ComputeBounds();
    return mesh;
}

}
