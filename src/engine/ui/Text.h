#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

/// A text label drawn in DejaVu Sans inside the element's rectangle.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    /// Em size, canvas units.
    float fontSize = 48.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines to fit the width; off, lines run past the rectangle.
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Shrinks or grows the size between minSize and maxSize (canvas units) so the text fits.
    bool bestFit = false;
    float minSize = 12.0f;
    float maxSize = 96.0f;
    /// A copy drawn behind the text, offset by shadowOffset canvas units, for reading over busy scenes
    /// (alpha 0 = none).
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 shadowOffset{2.0f, -3.0f};

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    void Paint(UiPainter& painter, const Rect& rect, const Color& tint) override;

    static void Describe(TypeBuilder<Text>& type);

private:
    /// The last best-fit search, kept while nothing it depends on changes.
    struct FitKey {
        std::string text;
        Vector2 box{0.0f};
        int minSize = 0, maxSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        bool wrap = true;
        float lineSpacing = 1.0f;
        bool operator==(const FitKey&) const = default;
    };
    FitKey m_fitKey;
    int m_fitSize = 0;
    /// The em size of the last paint, pixels; 0 before the first.
    int m_lastPixelSize = 0;
    /// Paints since the em size last changed, up to kSettledPaints, after which the size is at rest.
    int m_paintsAtSize = 0;
    static constexpr int kSettledPaints = 8;
};

}
