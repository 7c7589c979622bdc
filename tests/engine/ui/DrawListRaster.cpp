/*
 * Fills the triangles of a draw list into an array of float colours, in command order, so later
 * ones cover earlier ones. Draw limits each triangle to its clip rectangle, weighs the three
 * corners at each pixel, multiplies in the sampled image if there is one, and blends over what the
 * array holds. The background is laid down once, at construction, so repeated Draw calls add up.
 * At and WritePng read the same array.
 */
#include "DrawListRaster.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace engine::ui::test {

DrawListRaster::DrawListRaster(int width, int height, Color background)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {}

// Pixels are stored row by row. The caller keeps x below the width and y below the height, neither
// negative.
Color DrawListRaster::At(int x, int y) const {
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

Color DrawListRaster::Sample(const Image& image, Vector2 uv) const {
    // The half-texel shift puts texel centres on whole numbers: u = 0.5 on a 4-wide image gives
    // 1.5, an even mix of texels 1 and 2.
    const float fx = uv.x * static_cast<float>(image.width) - 0.5f;
    const float fy = uv.y * static_cast<float>(image.height) - 0.5f;
    // floor rather than a plain cast, which would turn -0.5 into 0 and make the fraction negative.
    // Here x0 becomes -1, and the clamp in texel repeats the edge.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        return Color(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]) / 255.0f;
    };
    return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), tx), glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx), ty);
}

void DrawListRaster::Draw(const DrawList2D& list) {
    for (const DrawCommand2D& command : list.commands) {
        int cx0 = 0, cy0 = 0, cx1 = m_width, cy1 = m_height;
        if (command.clip.z >= 0.0f) {
            // The clip rectangle grows outwards to whole pixels: x = 10.5 with width 20 covers
            // columns 10 to 30.
            cx0 = std::max(cx0, static_cast<int>(std::floor(command.clip.x)));
            cy0 = std::max(cy0, static_cast<int>(std::floor(command.clip.y)));
            cx1 = std::min(cx1, static_cast<int>(std::ceil(command.clip.x + command.clip.z)));
            cy1 = std::min(cy1, static_cast<int>(std::ceil(command.clip.y + command.clip.w)));
        }
        // Stops before an incomplete last triangle, and at once when the count is zero.
        for (std::uint32_t i = command.firstIndex; i + 2 < command.firstIndex + command.indexCount; i += 3) {
            const Vertex2D& a = list.vertices[list.indices[i]];
            const Vertex2D& b = list.vertices[list.indices[i + 1]];
            const Vertex2D& c = list.vertices[list.indices[i + 2]];
            const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                               (b.position.y - a.position.y) * (c.position.x - a.position.x);
            // A triangle with no area covers nothing, and the weights below divide by the area.
            if (std::abs(area) < 1e-9f) {
                continue;
            }
            const int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
            const int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
            const int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
            const int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // Nudged off the pixel centre so an edge shared by two triangles covers it once.
                    const Vector2 p(static_cast<float>(x) + 0.50013f, static_cast<float>(y) + 0.50029f);
                    auto edge = [](Vector2 u, Vector2 v, Vector2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
                    // Dividing by the signed area makes the weights positive inside for either
                    // winding. For corners (0,0), (4,0), (0,4) the area term is 16, and at (1,1)
                    // the weights are 0.5, 0.25 and 0.25.
                    const float w0 = edge(b.position, c.position, p) / area;
                    const float w1 = edge(c.position, a.position, p) / area;
                    const float w2 = 1.0f - w0 - w1;
                    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                        continue;
                    }
                    Color color = a.color * w0 + b.color * w1 + c.color * w2;
                    if (command.image) {
                        color *= Sample(*command.image, a.uv * w0 + b.uv * w1 + c.uv * w2);
                    }
                    Color& dst = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
                    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
                    // An opaque pixel stays opaque: alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
                    dst = Color(Vector3(color) * alpha + Vector3(dst) * (1.0f - alpha), alpha + dst.a * (1.0f - alpha));
                }
            }
        }
    }
}

bool DrawListRaster::WritePng(const std::string& file) const {
    std::vector<std::uint8_t> bytes(m_pixels.size() * 4);
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            // Alpha is written as fully opaque. The clamp comes before the conversion so that
            // bright values do not wrap round in a byte.
            bytes[i * 4 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(k == 3 ? 1.0f : m_pixels[i][k], 0.0f, 1.0f) * 255.0f));
        }
    }
    return stbi_write_png(file.c_str(), m_width, m_height, 4, bytes.data(), m_width * 4) != 0;
}

}
