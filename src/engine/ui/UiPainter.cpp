/*
 * Appends vertices and indices to m_list, grouped into commands that share one image and one clip.
 * SetTransform has to come before drawing, because contour detail, edge widths and glyph sizes all
 * derive from the scale it stores. Fills and shadows run from ShapeContour through ToScreen into
 * FillScreenPolygon, while strokes, pictures and glyphs build their own vertices. Plain shapes
 * sample a white spot of the font atlas, so shapes and text under the same clip can share a
 * command. BeginCommand must precede AddTriangle, which counts its indices into the last command.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

/// Width of the soft edge of shapes, pixels.
constexpr float kFeather = 1.0f;

// Turns a vector by a quarter: an edge running (1, 0) gives (0, -1), the outer side of a polygon
// whose SignedArea2 is positive.
Vector2 Perp(Vector2 d) { return {d.y, -d.x}; }

/// Whether a point lies inside a counter-clockwise convex polygon; never for an empty one.
bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
    if (polygon.size() < 3) {
        return false;
    }
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        // A positive product puts the point beyond this edge, and one such edge is enough to
        // reject it. A point exactly on an edge gives 0 and counts as inside.
        if (glm::dot(p - a, Perp(polygon[(i + 1) % polygon.size()] - a)) > 0.0f) {
            return false;
        }
    }
    return true;
}

}

void UiPainter::SetTransform(const Affine2& localToScreen) {
    m_toScreen = localToScreen;
    m_pixelsPerUnit = glm::length(Vector2(localToScreen[1][0], localToScreen[1][1]));
    // DrawLayout divides by this scale, so a collapsed transform gets a tiny value instead of
    // zero.
    if (m_pixelsPerUnit <= 1e-6f) {
        m_pixelsPerUnit = 1e-6f;
    }
}

void UiPainter::BeginCommand(const ImageRef& image) {
    // Only the last command is compared, which keeps the drawing order: images A, B, A make three
    // commands, while A, A, B make two.
    if (m_list.commands.empty() || m_list.commands.back().image != image || m_list.commands.back().clip != m_clip) {
        m_list.commands.push_back({image, m_clip, static_cast<std::uint32_t>(m_list.indices.size()), 0});
    }
}

std::uint32_t UiPainter::AddVertex(Vector2 position, Vector2 uv, const Color& color) {
    m_list.vertices.push_back({position, uv, color});
    return static_cast<std::uint32_t>(m_list.vertices.size() - 1);
}

void UiPainter::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m_list.indices.push_back(a);
    m_list.indices.push_back(b);
    m_list.indices.push_back(c);
    m_list.commands.back().indexCount += 3;
}

std::vector<Vector2> UiPainter::ToScreen(const std::vector<Vector2>& points) const {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (const Vector2& p : points) {
        out.push_back(Apply(m_toScreen, p));
    }
    return out;
}

void UiPainter::FillScreenPolygon(std::vector<Vector2> points, bool fromCentre, const Color& color, float inner,
                                  float outer, const std::vector<Vector2>& hidden) {
    const std::size_t n = points.size();
    if (n < 3 || color.a <= 0.0f) {
        return;
    }
    // The normals and the hidden-part test below rely on a positive area. With fromCentre the
    // first point is the hub of the fan, so it keeps its place and only the rim is reversed.
    if (SignedArea2(points) < 0.0f) {
        std::reverse(fromCentre ? points.begin() + 1 : points.begin(), points.end());
    }
    // Outward normals of the edges; a positive area makes (d.y, -d.x) point out.
    std::vector<Vector2> edgeNormals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = points[(i + 1) % n] - points[i];
        const float len = glm::length(d);
        // Repeated points make an edge without direction; a zero normal avoids dividing by zero
        // and leaves the offset to the neighbouring edge.
        edgeNormals[i] = len > 1e-6f ? Perp(d / len) : Vector2(0.0f);
    }
    BeginCommand(m_fonts.image());
    const Vector2 white = m_fonts.whiteUv();
    Color clear = color;
    clear.a = 0.0f;
    const bool soft = outer + inner > 0.0f;
    // Soft edges give every point an inner and an outer vertex; hard ones just the point.
    const std::uint32_t stride = soft ? 2 : 1;
    const std::uint32_t first = static_cast<std::uint32_t>(m_list.vertices.size());
    std::vector<Vector2> core;
    core.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!soft) {
            core.push_back(points[i]);
            AddVertex(points[i], white, color);
            continue;
        }
        // Half the sum of two unit normals, divided by its squared length, moves both edges by the
        // full distance. At a right angle (1, 0) and (0, 1) average to (0.5, 0.5) with squared
        // length 0.5, giving (1, 1). The factor 4 takes over once the squared length falls below
        // 0.25, so a needle-sharp corner can't shoot far out.
        Vector2 normal = (edgeNormals[(i + n - 1) % n] + edgeNormals[i]) * 0.5f;
        const float len2 = glm::dot(normal, normal);
        // Mitred offset keeps the edge width even at corners; capped at sharp turns.
        normal = len2 > 1e-6f ? normal * std::min(1.0f / len2, 4.0f) : Vector2(0.0f);
        core.push_back(points[i] - normal * inner);
        AddVertex(core.back(), white, color);
        // The outer vertex has the same colour with zero alpha, so interpolation across the band
        // produces the fade.
        AddVertex(points[i] + normal * outer, white, clear);
    }
    const auto vertex = [&](std::uint32_t i) { return first + stride * i; };
    if (fromCentre) {
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            AddTriangle(vertex(0), vertex(i), vertex(i + 1));
        }
    } else if (hidden.size() < 3) {
        const std::vector<std::uint32_t> triangles = TriangulateConvex(static_cast<std::uint32_t>(n));
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            AddTriangle(vertex(triangles[t]), vertex(triangles[t + 1]), vertex(triangles[t + 2]));
        }
    } else {
        // Only what the shape drawn over this one leaves showing.
        for (const std::vector<Vector2>& piece : SubtractConvex(core, hidden)) {
            const std::uint32_t base = static_cast<std::uint32_t>(m_list.vertices.size());
            for (const Vector2& p : piece) {
                AddVertex(p, white, color);
            }
            const std::vector<std::uint32_t> triangles = TriangulateConvex(static_cast<std::uint32_t>(piece.size()));
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
                AddTriangle(base + triangles[t], base + triangles[t + 1], base + triangles[t + 2]);
            }
        }
    }
    if (soft) {
        const auto covered = [&](std::uint32_t v) { return Inside(hidden, m_list.vertices[v].position); };
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t j = (i + 1) % static_cast<std::uint32_t>(n);
            const std::uint32_t ai = first + 2 * i, ao = ai + 1, bi = first + 2 * j, bo = bi + 1;
            // The hidden polygon is convex, so a quad with all four corners inside lies inside
            // entirely and can go. A partly covered quad is drawn whole. With no hidden polygon
            // Inside returns false and the full band is kept.
            if (covered(ai) && covered(ao) && covered(bi) && covered(bo)) {
                continue;
            }
            AddTriangle(ai, ao, bo);
            AddTriangle(ai, bo, bi);
        }
    }
}

void UiPainter::FillShape(ShapeKind kind, const Rect& rect, float cornerRadius, const Color& color, const FillSpec& fill) {
    const std::vector<Vector2> contour = ShapeContour(kind, rect, cornerRadius, m_pixelsPerUnit);
    const FilledShape shape = ApplyFill(contour, rect, fill);
    // Axis-aligned plain rectangles keep hard edges: they tile without seams.
    const bool soft = kind != ShapeKind::Rect || !IsAxisAligned(m_toScreen);
    const float half = soft ? kFeather * 0.5f : 0.0f;
    FillScreenPolygon(ToScreen(shape.points), shape.fromCentre, color, half, half);
}

void UiPainter::ShadowShape(ShapeKind kind, const Rect& rect, float cornerRadius, float blur, const Color& color,
                            const Rect* under) {
    const float blurPixels = std::max(blur * m_pixelsPerUnit, kFeather);
    // The inner half of the blur stops at half the shorter side, so opposite edges don't cross,
    // and the outside takes the rest. A 10 pixel blur on a shape 8 pixels high reaches 4 pixels in
    // and 6 out.
    const float half = std::min(blurPixels * 0.5f, std::min(rect.width, rect.height) * m_pixelsPerUnit * 0.5f);
    std::vector<Vector2> hidden;
    if (under) {
        hidden = ToScreen(ShapeContour(kind, *under, cornerRadius, m_pixelsPerUnit));
        if (SignedArea2(hidden) < 0.0f) {
            std::reverse(hidden.begin(), hidden.end());
        }
        // Where the shape over the shadow is fully drawn: inside its soft edge, with a pixel to spare.
        hidden = InsetConvex(hidden, kFeather * 1.5f);
        // Insetting a small shape can collapse it or turn it inside out. An empty polygon then
        // makes FillScreenPolygon draw the whole shadow.
        if (hidden.size() < 3 || SignedArea2(hidden) <= 0.0f) {
            hidden.clear();
        }
    }
    FillScreenPolygon(ToScreen(ShapeContour(kind, rect, cornerRadius, m_pixelsPerUnit)), false, color, half,
                      blurPixels - half, hidden);
}

void UiPainter::StrokeShape(ShapeKind kind, const Rect& rect, float cornerRadius, float width, const Color& color) {
    std::vector<Vector2> points = ToScreen(ShapeContour(kind, rect, cornerRadius, m_pixelsPerUnit));
    const std::size_t n = points.size();
    if (n < 3 || color.a <= 0.0f || width <= 0.0f) {
        return;
    }
    if (SignedArea2(points) < 0.0f) {
        std::reverse(points.begin(), points.end());
    }
    // From here on widths and offsets are in screen pixels, like the points.
    const float w = width * m_pixelsPerUnit;
    // A line thinner than the soft edge fades instead of thinning further.
    Color solid = color;
    solid.a *= std::min(1.0f, w / kFeather);
    Color clear = color;
    clear.a = 0.0f;
    const float f = kFeather * 0.5f;
    // Four rings from outside to inside, negative being inwards. A 3 pixel line gives 0.5, -0.5,
    // -2.5 and -3.5: solid between the middle two and fading on both sides. The max calls keep the
    // rings in order for thin lines, where w - f would drop below f.
    const float offsets[4] = {f, -f, -std::max(w - f, f), -std::max(w + f, 3.0f * f)};
    const Color* colors[4] = {&clear, &solid, &solid, &clear};
    std::vector<Vector2> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d0 = points[i] - points[(i + n - 1) % n];
        const Vector2 d1 = points[(i + 1) % n] - points[i];
        const Vector2 n0 = glm::length(d0) > 1e-6f ? Perp(glm::normalize(d0)) : Vector2(0.0f);
        const Vector2 n1 = glm::length(d1) > 1e-6f ? Perp(glm::normalize(d1)) : Vector2(0.0f);
        Vector2 normal = (n0 + n1) * 0.5f;
        const float len2 = glm::dot(normal, normal);
        // The same mitre as in FillScreenPolygon, so a stroke's corners follow those of the filled
        // shape.
        normals[i] = len2 > 1e-6f ? normal * std::min(1.0f / len2, 4.0f) : Vector2(0.0f);
    }
    BeginCommand(m_fonts.image());
    const Vector2 white = m_fonts.whiteUv();
    const std::uint32_t first = static_cast<std::uint32_t>(m_list.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (int r = 0; r < 4; ++r) {
            AddVertex(points[i] + normals[i] * offsets[r], white, *colors[r]);
        }
    }
    // Each edge joins its two points' rings with three quads: outer fade, solid line and inner
    // fade. When the two solid rings coincide, the middle quad has no area.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % static_cast<std::uint32_t>(n);
        for (std::uint32_t r = 0; r < 3; ++r) {
            const std::uint32_t a = first + 4 * i + r, b = first + 4 * j + r;
            AddTriangle(a, a + 1, b + 1);
            AddTriangle(a, b + 1, b);
        }
    }
}

void UiPainter::DrawImage(const ImageRef& image, const Rect& rect, const Color& color, const FillSpec& fill,
                          const Vector4& uv) {
    // Without a picture the element still shows as a plain rectangle, with the same colour and
    // fill.
    if (!image) {
        FillShape(ShapeKind::Rect, rect, 0.0f, color, fill);
        return;
    }
    // Besides skipping what can't be seen, this keeps the divisions by width and height below away
    // from zero.
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    const FilledShape shape = ApplyFill(ShapeContour(ShapeKind::Rect, rect, 0.0f, m_pixelsPerUnit), rect, fill);
    if (shape.points.size() < 3) {
        return;
    }
    BeginCommand(image);
    const std::uint32_t first = static_cast<std::uint32_t>(m_list.vertices.size());
    for (const Vector2& p : shape.points) {
        const float s = (p.x - rect.x) / rect.width;
        // Element space has y up while v starts at the top, so t is measured downwards. In a
        // rectangle with y 10 and height 20, a point at y 30 gets t = 0 and one at y 10 gets t =
        // 1. A partial fill therefore crops the picture and doesn't squeeze it.
        const float t = (rect.y + rect.height - p.y) / rect.height;
        AddVertex(Apply(m_toScreen, p), {uv.x + (uv.z - uv.x) * s, uv.y + (uv.w - uv.y) * t}, color);
    }
    // A fan from the first point suits a convex outline as well as one that starts at its centre,
    // so fromCentre isn't needed here.
    for (std::uint32_t i = 1; i + 1 < shape.points.size(); ++i) {
        AddTriangle(first, first + i, first + i + 1);
    }
}

void UiPainter::DrawText(std::string_view text, const Rect& rect, float fontSize, TextStyle style, const Color& color) {
    if (text.empty() || color.a <= 0.0f) {
        return;
    }
    // Layout works in screen pixels, so font size and box are scaled by the same factor. Tiny text
    // is held at one pixel.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * m_pixelsPerUnit)));
    const Vector2 box = rect.size() * m_pixelsPerUnit;
    DrawLayout(LayoutText(m_fonts, text, style, box), rect, style, color);
}

void UiPainter::DrawLayout(const TextLayoutResult& layout, const Rect& rect, const TextStyle& style, const Color& color) {
    const float ppu = m_pixelsPerUnit;
    const Vector2 scaleX(m_toScreen[0][0], m_toScreen[0][1]);
    // Upright text of even scale lands on whole pixels and stays sharp.
    const bool snap = IsAxisAligned(m_toScreen) && m_toScreen[0][0] > 0.0f && m_toScreen[1][1] < 0.0f &&
                      std::abs(glm::length(scaleX) - ppu) < 1e-3f * ppu;
    auto toLocal = [&](Vector2 boxPixels) {
        // Layout positions run down from the top-left of the box; this turns them into element
        // units with y up.
        return Vector2(rect.x + boxPixels.x / ppu, rect.y + rect.height - boxPixels.y / ppu);
    };
    const int raster = style.rasterSize > 0 ? style.rasterSize : style.pixelSize;
    // Glyphs may be rasterised at another size than they are laid out: pixelSize 48 with
    // rasterSize 24 doubles offset and size.
    const float rasterScale = static_cast<float>(style.pixelSize) / static_cast<float>(raster);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const FontAtlas::Glyph* glyph = m_fonts.GetGlyph(style.fontStyle, raster, placed.codepoint);
        // A missing glyph or one without width adds no quad. The other glyphs keep their places,
        // because each carries its own pen position.
        if (!glyph || glyph->size.x <= 0.0f) {
            continue;
        }
        BeginCommand(m_fonts.image());
        const Vector4& uv = glyph->uv;
        const Vector2 offset = glyph->offset * rasterScale;
        const Vector2 size = glyph->size * rasterScale;
        std::uint32_t a, b, c, d;
        if (snap) {
            // Only the pen is rounded, not each corner, so a glyph's quad keeps its size wherever
            // it lands.
            const Vector2 pen = glm::round(Apply(m_toScreen, toLocal(placed.pen)));
            const Vector2 p0 = pen + offset;
            const Vector2 p1 = p0 + size;
            a = AddVertex({p0.x, p0.y}, {uv.x, uv.y}, color);
            b = AddVertex({p1.x, p0.y}, {uv.z, uv.y}, color);
            c = AddVertex({p1.x, p1.y}, {uv.z, uv.w}, color);
            d = AddVertex({p0.x, p1.y}, {uv.x, uv.w}, color);
        } else {
            const Vector2 p0 = placed.pen + offset;
            const Vector2 p1 = p0 + size;
            a = AddVertex(Apply(m_toScreen, toLocal({p0.x, p0.y})), {uv.x, uv.y}, color);
            b = AddVertex(Apply(m_toScreen, toLocal({p1.x, p0.y})), {uv.z, uv.y}, color);
            c = AddVertex(Apply(m_toScreen, toLocal({p1.x, p1.y})), {uv.z, uv.w}, color);
            d = AddVertex(Apply(m_toScreen, toLocal({p0.x, p1.y})), {uv.x, uv.w}, color);
        }
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
}

}
