/*
 * Paints a label by choosing a pixel size, laying the text out in the scaled rectangle and drawing
 * that layout, with its shadow first. The size comes from fontSize or from a cached best-fit
 * search. Counters kept between paints tell an animating size from a settled one, which decides
 * the raster size.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiPainter.h"

#include <cmath>

namespace engine::ui {

void Text::Paint(UiPainter& painter, const Rect& rect, const Color& tint) {
    if (text.empty()) {
        return;
    }
    const float ppu = painter.pixelsPerUnit();
    TextStyle style{1, fontStyle, alignment, wrap, lineSpacing};
    const Vector2 box = rect.size() * ppu;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    if (bestFit) {
        // The box is rounded to whole pixels, so movement below a pixel rarely repeats the search,
        // which lays the text out several times.
        FitKey key{text, glm::round(box), static_cast<int>(std::lround(minSize * ppu)),
                   static_cast<int>(std::lround(maxSize * ppu)), fontStyle, wrap, lineSpacing};
        if (!(key == m_fitKey) || m_fitSize == 0) {
            m_fitSize = BestFitSize(painter.fonts(), text, style, box, key.minSize, key.maxSize);
            m_fitKey = std::move(key);
        }
        style.pixelSize = m_fitSize;
    }
    // A size that changed over the last few paints is animating (a slow one may keep the same whole
    // pixel size for a frame or two); at rest the text is rasterised at its own size.
    if (style.pixelSize != m_lastPixelSize) {
        // The first paint counts as settled, so a static label is sharp at once. A later change
        // restarts the count at 0, and the eighth unchanged paint after it returns to the exact
        // size.
        m_paintsAtSize = m_lastPixelSize == 0 ? kSettledPaints : 0;
        m_lastPixelSize = style.pixelSize;
    } else if (m_paintsAtSize < kSettledPaints) {
        ++m_paintsAtSize;
    }
    if (m_paintsAtSize < kSettledPaints) {
        style.rasterSize = FontAtlas::AnimatedRasterSize(style.pixelSize);
    }
    const TextLayoutResult layout = LayoutText(painter.fonts(), text, style, box);
    if (shadowColor.a > 0.0f) {
        Color shadow = shadowColor;
        // Both alphas are applied so the shadow fades together with the text.
        shadow.a *= tint.a * color.a;
        const Rect shadowRect{rect.x + shadowOffset.x, rect.y + shadowOffset.y, rect.width, rect.height};
        painter.DrawLayout(layout, shadowRect, style, shadow);
    }
    painter.DrawLayout(layout, rect, style, color * tint);
}

void Text::Describe(TypeBuilder<Text>& type) {
    DescribeGraphic(type);
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Method("SetText", &Text::SetText);
}

}
