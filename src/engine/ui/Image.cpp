/*
 * Paints a UI element as a built-in shape or as a picture from the sprite store, depending on the
 * sprite name. For a shape, Paint lays down shadow, body and outline in that order, each over the
 * one before; a picture gets only its body, optionally fitted to its aspect. Both kinds share the
 * tinted colour and the fill settings.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiPainter.h"

#include <algorithm>

namespace engine::ui {
namespace {

/// Opacity from which a shape hides the shadow under it: at most a tenth of the shadow would show.
constexpr float kHidesShadowAlpha = 0.9f;

}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// An empty name counts as the plain rectangle. On false `kind` is left untouched and the name is
// to be read as a picture's path.
bool Image::BuiltInShape(const std::string& name, ShapeKind& kind) {
    if (name.empty() || name == "white" || name == "rect") {
        kind = ShapeKind::Rect;
    } else if (name == "rounded") {
        kind = ShapeKind::Rounded;
    } else if (name == "circle") {
        kind = ShapeKind::Circle;
    } else {
        return false;
    }
    return true;
}

void Image::Paint(UiPainter& painter, const Rect& rect, const Color& tint) {
    const Color drawn = color * tint;
    const FillSpec fill{fillMethod, fillOrigin, fillAmount, fillClockwise};
    ShapeKind kind = ShapeKind::Rect;
    if (BuiltInShape(sprite, kind)) {
        if (shadowSize > 0.0f && shadowColor.a > 0.0f) {
            const Rect shadowRect{rect.x + shadowOffset.x, rect.y + shadowOffset.y, rect.width, rect.height};
            Color shadow = shadowColor;
            // The shadow fades with the element: colour alpha 0.5 under a tint of 0.5 turns 0.35
            // into 0.0875. A partly filled shape gets alpha 0, since a shadow of the whole outline
            // would show beside the cut.
            shadow.a *= tint.a * (fillMethod == FillMethod::None ? color.a : 0.0f);
            // A shape this opaque hides the shadow under it: the little that would show through is not worth
            // blending every pixel twice.
            const bool hides = drawn.a >= kHidesShadowAlpha;
            // The rectangle passed is the shape's own, not the shifted one, as it marks what the
            // body will cover.
            painter.ShadowShape(kind, shadowRect, cornerRadius, shadowSize, shadow, hides ? &rect : nullptr);
        }
        painter.FillShape(kind, rect, cornerRadius, drawn, fill);
        if (outlineWidth > 0.0f) {
            Color outline = outlineColor;
            // The outline follows the tint but not the alpha of `color`, so a shape with a clear
            // body can keep a visible frame.
            outline.a *= tint.a;
            painter.StrokeShape(kind, rect, cornerRadius, outlineWidth, outline);
        }
        return;
    }
    ImageRef image = painter.sprites().Get(sprite);
    Rect target = rect;
    // The checks on both heights and the picture's size keep the divisions below from dividing by
    // zero.
    if (preserveAspect && image && image->width > 0 && image->height > 0 && rect.width > 0.0f && rect.height > 0.0f) {
        const float aspect = static_cast<float>(image->width) / static_cast<float>(image->height);
        // A rectangle wider than the picture keeps its height: a square picture in 200 by 100
        // becomes 100 by 100, moved 50 to the right. Otherwise the width is kept and the height
        // shrinks around the centre.
        if (rect.width / rect.height > aspect) {
            target.width = rect.height * aspect;
            target.x = rect.x + (rect.width - target.width) * 0.5f;
        } else {
            target.height = rect.width / aspect;
            target.y = rect.y + (rect.height - target.height) * 0.5f;
        }
    }
    painter.DrawImage(image, target, drawn, fill);
}

void Image::Describe(TypeBuilder<Image>& type) {
    // Adds the members shared by all graphics, so only the ones particular to Image follow.
    DescribeGraphic(type);
    type.Field("sprite", &Image::sprite)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("outlineWidth", &Image::outlineWidth)
        .Field("outlineColor", &Image::outlineColor)
        .Field("shadowSize", &Image::shadowSize)
        .Field("shadowColor", &Image::shadowColor)
        .Field("shadowOffset", &Image::shadowOffset)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetSprite", &Image::SetSprite);
}

}
