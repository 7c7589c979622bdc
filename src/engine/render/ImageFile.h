#pragma once

#include "engine/render/DrawList2D.h"

#include <filesystem>

namespace engine {

/// Image files on disk: PNG, JPEG, TGA, BMP in; PNG out.
class ImageFile {
public:
    /// RGBA8, rows top to bottom; null with a log line when the file is missing or damaged. Decoded images
    /// are textures of the 3D world: their pixels are freed once uploaded (Image::releaseAfterUpload).
    static ImageRef Load(const std::filesystem::path& file);
    /// Decodes an image held in memory (e.g. embedded in a glTF file), as Load does; null when it cannot.
    static ImageRef Decode(const unsigned char* bytes, std::size_t size);
    /// Writes RGBA8 as PNG; false with a log line on failure.
    static bool SavePng(const std::filesystem::path& file, const Image& image);
};

}
