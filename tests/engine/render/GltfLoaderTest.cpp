/*
 * Checks the glTF loader against files written to a temporary directory from one embedded
 * triangle. The intact text must yield one part with its material and placement converted to the
 * engine's terms. Shortened or altered copies of the same text, and a path with no file, must
 * yield null and an error in the log.
 */
#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// One triangle in a node moved up 2 m, with a base colour, roughness and emission; the buffer is inline.
constexpr const char* kTriangle = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
 "nodes": [{"mesh": 0, "translation": [0, 2, 0]}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
 "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1], "roughnessFactor": 0.25},
                "emissiveFactor": [0, 0, 2]}],
 "buffers": [{"byteLength": 44,
   "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
 "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
               {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";

// The stream is a temporary, so it is flushed and closed before the path is returned and the
// loader opens the file.
std::filesystem::path Write(const testing_support::TempDir& dir, const char* name, const std::string& text) {
    const auto file = dir.path() / name;
    std::ofstream(file) << text;
    return file;
}

TEST(GltfLoaderTest, ReadsMeshesMaterialsAndPlacement) {
    testing_support::TempDir dir;
    const ModelRef model = GltfLoader::Load(Write(dir, "triangle.gltf", kTriangle));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->parts.size(), 1u);
    const ModelPart& part = model->parts.front();
    EXPECT_EQ(part.mesh->vertexCount(), 3u);
    EXPECT_EQ(part.mesh->triangleCount(), 1u);
    // No normals in the file: computed, facing +z for this winding.
    EXPECT_NEAR(part.mesh->normals[0].z, 1.0f, 1e-5f);
    EXPECT_EQ(part.material.color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(part.material.emission.b, 2.0f);
    // The file stores roughness and the engine smoothness: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(part.material.smoothness, 0.75f);
    // The translation sits in the matrix's element [3], so [3][1] is the node's 2 m upwards.
    EXPECT_FLOAT_EQ(part.localMatrix[3][1], 2.0f);
}

TEST(GltfLoaderTest, DamagedOrMissingFilesAreLoggedAndGiveNull) {
    testing_support::TempDir dir;
    // One capture serves all three failures, so each check looks for text of its own: a file name
    // or the reason.
    LogCapture log;
    EXPECT_EQ(GltfLoader::Load(dir.path() / "absent.gltf"), nullptr);
    EXPECT_TRUE(log.Contains("absent.gltf", LogLevel::Error));
    std::string cut = kTriangle;
    // Half the text ends in the middle of the JSON.
    cut.resize(cut.size() / 2);
    EXPECT_EQ(GltfLoader::Load(Write(dir, "cut.gltf", cut)), nullptr);
    EXPECT_TRUE(log.Contains("cut.gltf", LogLevel::Error));
    // Indices pointing past the vertices: the primitive is dropped, so the file holds nothing to draw.
    std::string bad = kTriangle;
    // Twelve characters replace twelve, so the buffer keeps its declared length and the indices
    // are all that is wrong.
    bad.replace(bad.find("AAABAAIAAAA="), 12, "AAABAAkAAAA=");
    EXPECT_EQ(GltfLoader::Load(Write(dir, "bad.gltf", bad)), nullptr);
    EXPECT_TRUE(log.Contains("no triangle meshes", LogLevel::Error));
}

}
}
