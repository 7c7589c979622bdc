/*
 * Draws a run-time picture over the element's rectangle, stretched or centred at its own
 * proportions, and draws nothing without a picture of positive size.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UiPainter.h"

namespace engine::ui {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    DescribeGraphic(type);
    type.Field("preserveAspect", &RawImage::preserveAspect);
}

void RawImage::Paint(UiPainter& painter, const Rect& rect, const Color& tint) {
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        return;
    }
    Rect target = rect;
    if (preserveAspect && rect.width > 0.0f && rect.height > 0.0f) {
        const float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
        // A 200 by 100 picture in a 100 by 100 rectangle has aspect 2, so it becomes 50 high and
        // starts 25 up.
        if (rect.width / rect.height > aspect) {
            target.width = rect.height * aspect;
            target.x = rect.x + (rect.width - target.width) * 0.5f;
        } else {
            target.height = rect.width / aspect;
            target.y = rect.y + (rect.height - target.height) * 0.5f;
        }
    }
    painter.DrawImage(texture, target, color * tint);
}

}
