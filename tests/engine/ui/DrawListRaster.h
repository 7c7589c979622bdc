#pragma once

#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui::test {

/// A CPU drawing of a DrawList2D as a renderer would make it (straight alpha, source-over blending,
/// bilinear sampling, clip rectangles), so tests can look at pixels.
class DrawListRaster {
public:
    DrawListRaster(int width, int height, Color background);

    void Draw(const DrawList2D& list);
    /// RGBA 0..1 at a pixel (origin top-left).
    Color At(int x, int y) const;
    /// Writes a PNG; false when it cannot.
    bool WritePng(const std::string& file) const;

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    Color Sample(const Image& image, Vector2 uv) const;

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

}
