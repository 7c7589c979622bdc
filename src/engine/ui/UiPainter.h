#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/ShapeGeometry.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTypes.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine::ui {

/// Turns shapes, pictures and text given in an element's own space into screen triangles of a DrawList2D.
/// Shapes get a one-pixel soft edge so they look smooth at any size; text is drawn from glyphs rasterised
/// at the size it lands on screen, on whole pixels when nothing is rotated.
class UiPainter {
public:
    UiPainter(DrawList2D& list, FontAtlas& fonts, SpriteLibrary& sprites) : m_list(list), m_fonts(fonts), m_sprites(sprites) {}

    /// Element space to screen pixels (origin top-left, y down).
    void SetTransform(const Affine2& localToScreen);
    const Affine2& transform() const { return m_toScreen; }
    /// Screen pixels per element unit (along y).
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    /// Clip rectangle in screen pixels (x, y, width, height from the top-left); none when width < 0.
    void SetClip(const Vector4& clip) { m_clip = clip; }

    /// A built-in shape filling `rect`; `cornerRadius` in element units.
    void FillShape(ShapeKind kind, const Rect& rect, float cornerRadius, const Color& color, const FillSpec& fill = {});
    /// A line of `width` element units along the inside of the shape's edge.
    void StrokeShape(ShapeKind kind, const Rect& rect, float cornerRadius, float width, const Color& color);
    /// A soft shadow of the shape, blurred over `blur` element units. With `under`, the same shape filling
    /// that rectangle is drawn next, opaque enough to hide the shadow: what it covers is left out, which
    /// spares a software rasteriser most of the shadow's pixels.
    void ShadowShape(ShapeKind kind, const Rect& rect, float cornerRadius, float blur, const Color& color,
                     const Rect* under = nullptr);
    /// A picture stretched over `rect`; `uv` is u0, v0 (top-left), u1, v1.
    void DrawImage(const ImageRef& image, const Rect& rect, const Color& color, const FillSpec& fill = {},
                   const Vector4& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    /// Text in `rect`; `style.pixelSize` is ignored, `fontSize` is in element units.
    void DrawText(std::string_view text, const Rect& rect, float fontSize, TextStyle style, const Color& color);
    /// Text placed at an exact pixel size inside `rect`, with the layout already made.
    void DrawLayout(const TextLayoutResult& layout, const Rect& rect, const TextStyle& style, const Color& color);

    FontAtlas& fonts() { return m_fonts; }
    SpriteLibrary& sprites() { return m_sprites; }
    DrawList2D& list() { return m_list; }

private:
    /// Fills a polygon in screen pixels with a soft edge reaching `inner` pixels inside and `outer` outside,
    /// leaving out the parts inside `hidden` (a counter-clockwise convex polygon, or none).
    void FillScreenPolygon(std::vector<Vector2> points, bool fromCentre, const Color& color, float inner, float outer,
                           const std::vector<Vector2>& hidden = {});
    void BeginCommand(const ImageRef& image);
    std::uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::vector<Vector2> ToScreen(const std::vector<Vector2>& points) const;

    DrawList2D& m_list;
    FontAtlas& m_fonts;
    SpriteLibrary& m_sprites;
    Affine2 m_toScreen{1.0f};
    float m_pixelsPerUnit = 1.0f;
    Vector4 m_clip{0.0f, 0.0f, -1.0f, -1.0f};
};

}
