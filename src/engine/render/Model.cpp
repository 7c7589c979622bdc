/*
 * Wraps one mesh as a single-part model, moving the data in and leaving material and placement at
 * their defaults.
 */
#include "engine/render/Model.h"

namespace engine {

ModelRef MakeModel(MeshData mesh, std::string name) {
    auto model = std::make_shared<Model>();
    model->name = std::move(name);
    ModelPart part;
    part.mesh = std::make_shared<const MeshData>(std::move(mesh));
    model->parts.push_back(std::move(part));
    return model;
}

}
