#pragma once

#include "engine/render/Model.h"

#include <filesystem>

namespace engine {

/// Reads .gltf and .glb files (meshes, base colours, base-colour textures, emission, node placement).
class GltfLoader {
public:
    /// Null with a log line naming the file when it cannot be read.
    static ModelRef Load(const std::filesystem::path& file);
};

}
