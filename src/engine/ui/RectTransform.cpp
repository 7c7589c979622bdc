/*
 * Works out one element's rectangle from its parent's rectangle, its anchors, pivot, offset and
 * size, in its own space and the parent's.
 */
#include "engine/ui/RectTransform.h"

namespace engine::ui {

LayoutResult LayoutInParent(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                            Vector2 anchoredPosition, Vector2 sizeDelta) {
    const Vector2 lo = parent.min() + anchorMin * parent.size();
    const Vector2 hi = parent.min() + anchorMax * parent.size();
    // A sizeDelta more negative than the anchor distance gives size 0, not an inverted rectangle.
    const Vector2 size = glm::max(hi - lo + sizeDelta, Vector2(0.0f));
    LayoutResult out;
    // In a parent 200 wide at x 0, anchors 0 and 1, pivot 0.5 and offset 10 put the pivot at x
    // 110.
    out.pivotPosition = lo + (hi - lo) * pivot + anchoredPosition;
    const Vector2 localMin = -size * pivot;
    out.localRect = {localMin.x, localMin.y, size.x, size.y};
    out.parentRect = {out.pivotPosition.x + localMin.x, out.pivotPosition.y + localMin.y, size.x, size.y};
    return out;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}
