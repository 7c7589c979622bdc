#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ShapeGeometry.h"

#include <string>

namespace engine::ui {

/// A picture or a built-in shape filling the element: "white" (a plain rectangle), "rounded" (corners of
/// `cornerRadius`), "circle" (an ellipse in the rectangle), or the asset path of an image file. A fill
/// cuts it to `fillAmount` for progress bars and radial timers.
class Image : public Graphic {
public:
    std::string sprite = "white";
    /// Canvas units; "rounded" only, clamped to half the shorter side (so a large value makes a pill).
    float cornerRadius = 24.0f;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = 0;
    /// 0..1
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// Pictures only: letterbox to the picture's aspect instead of stretching.
    bool preserveAspect = false;
    /// Built-in shapes only: a line along the inside of the edge, canvas units wide (0 = none).
    float outlineWidth = 0.0f;
    Color outlineColor{1.0f, 1.0f, 1.0f, 0.3f};
    /// Built-in shapes only: a soft shadow blurred over this many canvas units (0 = none).
    float shadowSize = 0.0f;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    /// Canvas units, y up.
    Vector2 shadowOffset{0.0f, -8.0f};

    void SetFillAmount(float amount);
    void SetSprite(std::string name) { sprite = std::move(name); }

    void Paint(UiPainter& painter, const Rect& rect, const Color& tint) override;

    /// The built-in shape a sprite name stands for, if it is one.
    static bool BuiltInShape(const std::string& sprite, ShapeKind& kind);

    static void Describe(TypeBuilder<Image>& type);
};

}
