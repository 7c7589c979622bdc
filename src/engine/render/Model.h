#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One mesh of a model with its own material and placement in the model.
struct ModelPart {
    MeshRef mesh;
    Material material;
    Matrix4 localMatrix{1.0f};
};

/// Meshes drawn together: one procedural mesh, or the meshes of a glTF file.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;
};
using ModelRef = std::shared_ptr<const Model>;

/// A model of one mesh with a white material.
ModelRef MakeModel(MeshData mesh, std::string name = {});

}
