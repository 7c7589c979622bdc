#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/Model.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

/// Shares models and images between the components that use them, held weakly: an asset lives while
/// some component holds it.
class RenderAssets {
public:
    /// A model built by `build` once per key (e.g. "Box 1 1 1"); later calls share it.
    ModelRef Model(const std::string& key, const std::function<ModelRef()>& build);
    /// A glTF model file; null (logged) when it cannot be read.
    ModelRef LoadModel(const std::filesystem::path& file);
    /// An image file; null (logged) when it cannot be read.
    ImageRef LoadImage(const std::filesystem::path& file);

private:
    std::map<std::string, std::weak_ptr<const engine::Model>, std::less<>> m_models;
    std::map<std::string, std::weak_ptr<const Image>, std::less<>> m_images;
};

}
