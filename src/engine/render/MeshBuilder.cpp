/*
 * Generates indexed triangles for boxes, spheres, cylinders and capsules. The round shapes hand
 * AddGrid a callback that places one vertex from its row and its fraction of a turn, while AddGrid
 * owns the vertex order and the winding; the cylinder then appends two caps. Box lays out its six
 * faces directly. The helpers append to the mesh they are given and offset their indices by its
 * current vertex count, so pieces can follow one another. Bounds come last, once the positions are
 * complete.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t Index(std::size_t i) {
    return static_cast<std::uint32_t>(i);
}

/// A latitude-longitude grid: (segments + 1) × (rows) vertices; `place` gives position and normal.
template <class Place>
void AddGrid(MeshData& mesh, int segments, int rows, Place place) {
    // Indices are relative to this, so the grid may be added to a mesh that already has vertices.
    const std::size_t base = mesh.positions.size();
    for (int r = 0; r < rows; ++r) {
        // Runs to s == segments inclusive: the last column repeats the first one's place but has u
        // = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            Vector3 position, normal;
            float v = 0.0f;
            place(r, u, position, normal, v);
            mesh.positions.push_back(position);
            // Callbacks may return a normal of any length except zero.
            mesh.normals.push_back(glm::normalize(normal));
            mesh.uvs.emplace_back(u, v);
        }
    }
    const std::size_t stride = static_cast<std::size_t>(segments) + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 3 segments the stride is 4, so from base 0, r = 0 and s = 1 give a = 1, b = 5
            // and the triangles 1 5 2 and 2 5 6.
            const std::size_t a = base + static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(s);
            const std::size_t b = a + stride;
            // Row r is above row r+1; counter-clockwise seen from outside.
            for (std::size_t i : {a, b, a + 1, a + 1, b, b + 1}) {
                mesh.indices.push_back(Index(i));
            }
        }
    }
}

// Turns from +z towards +x: u = 0 gives (0, y, radius), u = 0.25 gives about (radius, y, 0). The
// winding in AddGrid and AddCap depends on this direction.
Vector3 Around(float u, float radius, float y) {
    const float angle = u * 2.0f * kPi;
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

// A fan round a centre vertex. The rim gets its own vertices, since the side wall needs radial
// normals at the same places and the edge has to stay hard.
void AddCap(MeshData& mesh, float radius, float y, int segments, bool top) {
    const std::size_t centre = mesh.positions.size();
    const Vector3 normal(0.0f, top ? 1.0f : -1.0f, 0.0f);
    mesh.positions.emplace_back(0.0f, y, 0.0f);
    mesh.normals.push_back(normal);
    mesh.uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const Vector3 p = Around(u, radius, y);
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(0.5f + p.x / (2.0f * radius), 0.5f + p.z / (2.0f * radius));
    }
    for (int s = 0; s < segments; ++s) {
        const std::size_t a = centre + 1 + static_cast<std::size_t>(s);
        // Rising s runs counter-clockwise seen from above, so the bottom cap swaps two indices to
        // face down.
        if (top) {
            for (std::size_t i : {centre, a, a + 1}) {
                mesh.indices.push_back(Index(i));
            }
        } else {
            for (std::size_t i : {centre, a + 1, a}) {
                mesh.indices.push_back(Index(i));
            }
        }
    }
}

}

MeshData MeshBuilder::Box(const Vector3& size) {
    MeshData mesh;
    // The absolute value matters: a negative extent would mirror the box and turn its faces inside
    // out.
    const Vector3 h = glm::abs(size) * 0.5f;
    // Each face: normal, and two axes spanning it so that u × v = normal.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const Vector3 n = face[0], u = face[1], v = face[2];
        const std::size_t base = mesh.positions.size();
        const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vector2& c : corners) {
            // For size (2, 4, 6), h is (1, 2, 3); corner (-1, -1) of the +x face is (1, -1, 1)
            // before scaling and (1, -2, 3) after.
            mesh.positions.push_back((n + u * c.x + v * c.y) * h);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back((c.x + 1.0f) * 0.5f, (c.y + 1.0f) * 0.5f);
        }
        for (std::size_t i : {base, base + 1, base + 2, base, base + 2, base + 3}) {
            mesh.indices.push_back(Index(i));
        }
    }
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData mesh;
    // Both poles are whole rows of vertices, hence rings + 1 rows; one triangle of each quad
    // touching a pole has no area.
    AddGrid(mesh, segments, rings + 1, [&](int r, float u, Vector3& p, Vector3& n, float& v) {
        v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * kPi;
        n = Around(u, std::sin(polar), std::cos(polar));
        // sin(pi) is not exactly zero in float, so the poles are set outright to keep their
        // vertices on the axis.
        if (r == 0 || r == rings) {
            n = Vector3(0.0f, r == 0 ? 1.0f : -1.0f, 0.0f);
        }
        p = n * radius;
    });
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const float half = height * 0.5f;
    AddGrid(mesh, segments, 2, [&](int r, float u, Vector3& p, Vector3& n, float& v) {
        v = static_cast<float>(r);
        p = Around(u, radius, r == 0 ? half : -half);
        n = Around(u, 1.0f, 0.0f);
    });
    AddCap(mesh, radius, half, segments, true);
    AddCap(mesh, radius, -half, segments, false);
    mesh.ComputeBounds();
    return mesh;
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    // Rounded up to an even count, 15 becoming 16, so that a ring falls exactly on the equator
    // where the halves are split.
    rings = std::max(rings + (rings % 2), 2);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below the
    // diameter gives 0, which leaves a sphere.
    const float offset = std::max(height * 0.5f - radius, 0.0f);
    MeshData mesh;
    // Rows 0..rings/2 are the upper half sphere, rings/2+1..rings+1 the lower; the equator is doubled
    // so that the straight part between them is one band of quads.
    const int half = rings / 2;
    AddGrid(mesh, segments, rings + 2, [&](int r, float u, Vector3& p, Vector3& n, float& v) {
        // Skips back one ring after the equator. With 4 rings, rows 0 to 5 use rings 0 1 2 2 3 4,
        // and rows 2 and 3 differ only in their y offset.
        const int ring = r <= half ? r : r - 1;
        const float polar = static_cast<float>(ring) / static_cast<float>(rings) * kPi;
        n = Around(u, std::sin(polar), std::cos(polar));
        if (ring == 0 || ring == rings) {
            n = Vector3(0.0f, ring == 0 ? 1.0f : -1.0f, 0.0f);
        }
        const float y = r <= half ? offset : -offset;
        p = n * radius + Vector3(0.0f, y, 0.0f);
        // v follows height, not arc length: 0 at the top, 1 at the bottom. For height 2 and radius
        // 0.5 the upper equator, at y = 0.5, gets 0.25.
        v = 0.5f - p.y / std::max(height, 2.0f * radius);
    });
    mesh.ComputeBounds();
    return mesh;
}

}
