#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

/// Where an element sits in its parent's rectangle, in canvas units. Anchors are fractions of the parent
/// rectangle (0, 0 lower left; 1, 1 upper right); equal anchors pin a point, apart they stretch. The
/// object's Transform adds on top: local position as an offset in canvas units, local scale and the
/// rotation about z around the pivot, so tweens and animation clips move UI objects as any other.
/// An object without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Fraction of the own rectangle that stays put when it resizes or rotates.
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot's offset from the anchors' reference point, canvas units.
    Vector2 anchoredPosition{0.0f};
    /// Size beyond the distance between the anchors, canvas units.
    Vector2 sizeDelta{100.0f, 100.0f};

    /// Pins the element: equal anchors, own size.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Rectangle of the last layout in the element's own space (origin at the pivot), canvas units.
    const Rect& rect() const { return m_rect; }
    /// Element space to canvas space, from the last layout.
    const Affine2& localToCanvas() const { return m_localToCanvas; }

    static void Describe(TypeBuilder<RectTransform>& type);

private:
    friend class UiTree;
    Rect m_rect;
    Affine2 m_localToCanvas{1.0f};
};

/// Layout of one element in its parent, all in canvas units.
struct LayoutResult {
    /// Where the pivot lands in the parent's space.
    Vector2 pivotPosition{0.0f};
    /// The element's rectangle in its own space (origin at the pivot).
    Rect localRect;
    /// The element's rectangle in the parent's space, before the Transform's offset, scale and rotation.
    Rect parentRect;
};

/// Places an element with the given anchors, pivot, position and size delta inside `parent`.
LayoutResult LayoutInParent(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                            Vector2 anchoredPosition, Vector2 sizeDelta);

}
