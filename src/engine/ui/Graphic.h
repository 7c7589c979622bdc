#pragma once

#include "engine/anim/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class UiPainter;

/// Something an element draws (a picture, a text). Drawn in hierarchy order: parents under children.
/// As an AlphaTarget (an Animator's fade, or a bound "SetAlpha") it fades its colour, or, when its object
/// has a CanvasGroup, that group, so a fade never applies twice.
class Graphic : public Component, public AlphaTarget {
public:
    /// Multiplies what is drawn; alpha 0 hides it but it still takes touches.
    Color color{1.0f};
    /// Takes touches on its rectangle (and blocks what lies beneath).
    bool raycastTarget = true;

    void SetColor(const Color& value) { color = value; }
    void SetAlpha(float alpha) override;
    float GetAlpha() const override;

    /// Draws into `rect` (the element's own space). `tint` multiplies `color`: a button's state and the
    /// alpha of canvas groups above.
    virtual void Paint(UiPainter& painter, const Rect& rect, const Color& tint) = 0;

protected:
    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& type) {
        type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Method("SetAlpha", &Graphic::SetAlpha);
    }
};

}
