/*
 * Checks the meshes that MeshBuilder generates by their geometry, not by stored vertex lists. Two
 * helpers carry the work: ExpectConsistent tests array sizes, unit normals and winding, and
 * IsClosed tests that the surface has no holes. The tests build boxes, spheres, cylinders,
 * capsules and tracks from plain parameters and pass the results to these helpers, adding counts
 * and bounds worked out by hand. ExpectConsistent reports through gtest itself, while IsClosed
 * returns a bool that the caller must assert.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

namespace engine {
namespace {

/// Every vertex has a unit normal and the triangles face the way their normals point.
void ExpectConsistent(const MeshData& mesh) {
    // A failed ASSERT leaves this helper but not the calling test. The sizes come first because
    // the loops below index normals with position indices.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const Vector3& n : mesh.normals) {
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Must precede the cross product, which would otherwise read past the end of positions.
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        // The length of this cross product is twice the triangle's area, so a near-zero length
        // means there is no direction to compare.
        const Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (glm::length(face) < 1e-7f) {
            continue;  // pole triangles of round shapes
        }
        // The sum is not normalised, since the test below needs just the sign of the dot product.
        const Vector3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
}

/// Closed: with positions welded, every directed edge meets its reverse exactly once.
bool IsClosed(const MeshData& mesh) {
    // Rounds to a grid of 0.0001, so 0.5 and 0.50001 both become 5000 and weld together.
    auto key = [](const Vector3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> weld;
    for (const Vector3& p : mesh.positions) {
        // emplace keeps an existing entry, so a repeated position gets the id of its first
        // occurrence, and a new one gets the next number from 0.
        weld.push_back(ids.emplace(key(p), static_cast<int>(ids.size())).first->second);
    }
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const int a = weld[mesh.indices[t + static_cast<std::size_t>(e)]];
            const int b = weld[mesh.indices[t + static_cast<std::size_t>((e + 1) % 3)]];
            // An edge whose ends weld to one point has no length, so it is left out.
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    for (const auto& [edge, count] : edges) {
        // A hole leaves an edge without its reverse, and a flipped neighbour makes one direction
        // count 2. The count test must come before at(), which throws on a missing key.
        if (count != 1 || edges.count({edge.second, edge.first}) == 0 || edges.at({edge.second, edge.first}) != 1) {
            return false;
        }
    }
    // An empty mesh has no bad edge, but must not pass as closed.
    return !edges.empty();
}

struct ShapeCase {
    const char* name;
    std::function<MeshData()> build;
    std::size_t vertices;
    std::size_t triangles;
    Vector3 boundsMax;
};

TEST(MeshBuilderTest, ShapesHaveExpectedCountsBoundsAndOutwardUnitNormals) {
    // The box has four vertices for each of six faces. The round shapes have one column more than
    // segments: the sphere has 13 by 9 vertices, 117, and two triangles in each of 12 by 8 cells,
    // 192.
    const ShapeCase cases[] = {
        {"box", [] { return MeshBuilder::Box({2, 4, 6}); }, 24, 12, {1, 2, 3}},
        {"sphere", [] { return MeshBuilder::Sphere(1.5f, 12, 8); }, 13 * 9, 12 * 8 * 2, {1.5f, 1.5f, 1.5f}},
        // Side band plus two caps of centre + ring.
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 3.0f, 12); }, 13 * 2 + 2 * 14, 12 * 2 + 2 * 12,
         {0.5f, 1.5f, 0.5f}},
        // Eight rings with the equator doubled: ten rows.
        {"capsule", [] { return MeshBuilder::Capsule(0.5f, 3.0f, 12, 8); }, 13 * 10, 12 * 9 * 2, {0.5f, 1.5f, 0.5f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.build();
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        EXPECT_NEAR(mesh.boundsMax.x, c.boundsMax.x, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax.y, c.boundsMax.y, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax.z, c.boundsMax.z, 1e-4f);
        EXPECT_NEAR(mesh.boundsMin.y, -c.boundsMax.y, 1e-4f);
        ExpectConsistent(mesh);
    }
}

TEST(MeshBuilderTest, BoxAndCylinderAreClosed) {
    EXPECT_TRUE(IsClosed(MeshBuilder::Box({1, 1, 1})));
    EXPECT_TRUE(IsClosed(MeshBuilder::Cylinder(1.0f, 2.0f, 16)));
}

TEST(MeshBuilderTest, CapsuleNeverShorterThanItsDiameter) {
    // The length 0.5 is below the diameter 2, so the result must reach from -1 to 1, as a sphere
    // of radius 1 would.
    const MeshData mesh = MeshBuilder::Capsule(1.0f, 0.5f, 8, 6);
    EXPECT_NEAR(mesh.boundsMax.y, 1.0f, 1e-4f);
    EXPECT_NEAR(mesh.boundsMin.y, -1.0f, 1e-4f);
}

TEST(MeshBuilderTest, TrackIsAClosedSolidUnderItsProfile) {
    struct TrackCase {
        const char* name;
        std::vector<Vector2> points;
    };
    const TrackCase cases[] = {
        {"flat", {{0, 0}, {10, 0}}},
        {"ramp and dip", {{0, 0}, {5, 0}, {8, 2}, {9, 2.5f}, {12, -1}, {20, -1}}},
        // Drawn right to left: the solid must still sit under the line.
        {"reversed", {{20, 1}, {10, 3}, {0, 0}}},
        // A gap the bottom spans, with a point repeated.
        {"overhang", {{0, 0}, {4, 3}, {4, 3}, {6, 3}, {7, 0.5f}, {10, 0.5f}}},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrackProfile profile;
        profile.points = c.points;
        profile.depth = 6.0f;
        profile.thickness = 1.5f;
        const MeshData mesh = MeshBuilder::Track(profile);
        // An empty mesh would pass ExpectConsistent, whose loops would have nothing to check.
        ASSERT_FALSE(mesh.empty());
        ExpectConsistent(mesh);
        EXPECT_TRUE(IsClosed(mesh));
        // The depth of 6 is centred on z = 0, giving 3 to either side.
        EXPECT_NEAR(mesh.boundsMax.z, 3.0f, 1e-4f);
        EXPECT_NEAR(mesh.boundsMin.z, -3.0f, 1e-4f);
        float lowest = c.points.front().y;
        for (const Vector2& p : c.points) {
            lowest = std::min(lowest, p.y);
        }
        // The underside lies one thickness below the lowest point: "ramp and dip" goes down to -1,
        // so its mesh ends at -2.5.
        EXPECT_NEAR(mesh.boundsMin.y, lowest - 1.5f, 1e-4f);
    }
}

TEST(MeshBuilderTest, TrackSurfaceNormalsPointUpOnFlatGround) {
    TrackProfile profile;
    profile.points = {{0, 0}, {10, 0}, {20, 0}};
    const MeshData mesh = MeshBuilder::Track(profile);
    int upward = 0;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // Wall vertices can also lie at y = 0, but their normals point sideways, so the normal
        // test keeps them out of the count.
        if (std::abs(mesh.positions[i].y) < 1e-5f && mesh.normals[i].y > 0.999f) {
            ++upward;
        }
    }
    // Two surface quads of four corners each.
    EXPECT_EQ(upward, 8);
}

TEST(MeshBuilderTest, DegenerateTrackProfileGivesAnEmptyMeshAndALogLine) {
    LogCapture log;
    TrackProfile profile;
    // Two points are given, but they coincide, so there is no segment to build from.
    profile.points = {{1, 1}, {1, 1}};
    EXPECT_TRUE(MeshBuilder::Track(profile).empty());
    EXPECT_TRUE(log.Contains("at least two distinct points", LogLevel::Warning));
}

}
}
