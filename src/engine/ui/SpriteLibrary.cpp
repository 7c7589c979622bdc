/*
 * Reads PNG and JPEG pictures from below the assets directory on first request and answers later
 * requests from a map keyed by asset path.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include <memory>

namespace engine::ui {

ImageRef SpriteLibrary::Get(const std::string& assetPath) {
    if (auto it = m_images.find(assetPath); it != m_images.end()) {
        return it->second;
    }
    const std::filesystem::path file = m_assetsDir / assetPath;
    int w = 0, h = 0, channels = 0;
    // The 4 makes stb_image deliver four channels whatever the file has, which the copy's size
    // relies on.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ImageRef loaded;
    if (!pixels) {
        Log::Warning("sprite '" + assetPath + "' cannot be read (" + file.string() + "); drawing a plain rectangle");
    } else {
        auto image = std::make_shared<engine::Image>();
        image->width = w;
        image->height = h;
        image->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        image->version = 1;
        stbi_image_free(pixels);
        loaded = std::move(image);
    }
    // A failure is stored too, as null, so later calls neither reread nor log.
    m_images[assetPath] = loaded;
    return loaded;
}

}
