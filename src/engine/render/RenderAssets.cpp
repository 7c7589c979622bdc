/*
 * Looks assets up in maps of weak pointers and builds or loads one when no live copy is found.
 */
#include "engine/render/RenderAssets.h"

#include "engine/render/GltfLoader.h"
#include "engine/render/ImageFile.h"

namespace engine {

ModelRef RenderAssets::Model(const std::string& key, const std::function<ModelRef()>& build) {
    if (auto it = m_models.find(key); it != m_models.end()) {
        if (ModelRef shared = it->second.lock()) {
            return shared;
        }
    }
    ModelRef built = build();
    // Replaces an expired entry. A null result cannot be locked later, so the next call builds
    // again.
    m_models[key] = built;
    return built;
}

ModelRef RenderAssets::LoadModel(const std::filesystem::path& file) {
    // The prefix keeps file keys apart from those of built shapes.
    return Model("file:" + file.string(), [&] { return GltfLoader::Load(file); });
}

ImageRef RenderAssets::LoadImage(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = m_images.find(key); it != m_images.end()) {
        if (ImageRef shared = it->second.lock()) {
            return shared;
        }
    }
    ImageRef image = ImageFile::Load(file);
    m_images[key] = image;
    return image;
}

}
