#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Pixels in memory, RGBA8, rows top to bottom. The renderer uploads an image once per `version`.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// Bump after changing the pixels so the renderer uploads them again.
    std::uint32_t version = 0;
    /// Nothing reads the pixels once they are on the GPU (a decoded texture file, a baked font), so the
    /// renderer frees them after uploading; the size stays. Interface images keep theirs: the overlay reads
    /// them, and a cleared image cannot be uploaded again.
    bool releaseAfterUpload = false;
};
using ImageRef = std::shared_ptr<const Image>;

/// One vertex of screen-space geometry; position in pixels from the top-left of the screen.
struct Vertex2D {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    Vector4 color{1.0f};
};

/// A run of triangles drawn with one image (none: plain colour) and one clip rectangle.
struct DrawCommand2D {
    ImageRef image;
    /// Clip rectangle in pixels: x, y, width, height; width < 0 means no clipping.
    Vector4 clip{0.0f, 0.0f, -1.0f, -1.0f};
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Screen-space triangles the UI produces each frame and the renderer draws over the 3D image, in order.
struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// Adds an axis-aligned quad; uv from (u0, v0) top-left to (u1, v1) bottom-right.
    void AddQuad(const Vector4& rect, const Vector4& color, const ImageRef& image = nullptr,
                 const Vector4& uvRect = {0.0f, 0.0f, 1.0f, 1.0f}, const Vector4& clip = {0.0f, 0.0f, -1.0f, -1.0f}) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
        vertices.push_back({{x0, y0}, {uvRect.x, uvRect.y}, color});
        vertices.push_back({{x1, y0}, {uvRect.z, uvRect.y}, color});
        vertices.push_back({{x1, y1}, {uvRect.z, uvRect.w}, color});
        vertices.push_back({{x0, y1}, {uvRect.x, uvRect.w}, color});
        if (commands.empty() || commands.back().image != image || commands.back().clip != clip) {
            commands.push_back({image, clip, static_cast<std::uint32_t>(indices.size()), 0});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(base + i);
        }
        commands.back().indexCount += 6;
    }
};

}
