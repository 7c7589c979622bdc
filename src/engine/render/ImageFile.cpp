/*
 * Decodes images through stb into RGBA8 Image objects and writes them back out as PNG. Both ways
 * in, from a path or from memory, end in the same helper, which takes over stb's buffer, so the
 * two yield identically set up images.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Log.h"

// Static: other modules may carry their own copy of stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>
#include <limits>

namespace engine {
namespace {

// Takes ownership of a non-null stb buffer holding four bytes per pixel: the pixels are copied,
// then the buffer is freed, and the caller must not touch it again.
ImageRef FromStb(unsigned char* pixels, int width, int height) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    // Widened before multiplying, so a large image does not overflow int.
    image->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    image->version = 1;
    image->releaseAfterUpload = true;
    stbi_image_free(pixels);
    return image;
}

}

ImageRef ImageFile::Load(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's
    // own count and is not used.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error("ImageFile: cannot read '" + file.string() + "': " + stbi_failure_reason());
        return nullptr;
    }
    return FromStb(pixels, width, height);
}

ImageRef ImageFile::Decode(const unsigned char* bytes, std::size_t size) {
    // stb takes the length as an int, so larger inputs are refused before the cast. Unlike a
    // failed decode, this returns null without a log line.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error(std::string("ImageFile: cannot decode an embedded image: ") + stbi_failure_reason());
        return nullptr;
    }
    return FromStb(pixels, width, height);
}

bool ImageFile::SavePng(const std::filesystem::path& file, const Image& image) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // The sign checks come first because a negative dimension would make `expected` meaningless. A
    // 2 x 2 image must hold exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        Log::Error("ImageFile: not writing '" + file.string() + "': the image is empty or its size is wrong");
        return false;
    }
    // The last argument is the row stride in bytes, four per pixel with no padding; stb returns 0
    // on failure.
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        Log::Error("ImageFile: cannot write '" + file.string() + "'");
        return false;
    }
    return true;
}

}
