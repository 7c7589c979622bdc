#pragma once

#include "engine/render/DrawList2D.h"

#include <filesystem>
#include <map>
#include <string>

namespace engine::ui {

/// Pictures for images, loaded from asset files (PNG, JPEG) once and kept.
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::filesystem::path assetsDir) : m_assetsDir(std::move(assetsDir)) {}

    /// The picture at an asset path; null (logged once) when it cannot be read.
    ImageRef Get(const std::string& assetPath);
    /// Makes a picture known under a name without a file (tests, generated art).
    void Add(const std::string& name, ImageRef image) { m_images[name] = std::move(image); }

private:
    std::filesystem::path m_assetsDir;
    std::map<std::string, ImageRef, std::less<>> m_images;
};

}
