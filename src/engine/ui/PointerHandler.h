#pragma once

#include "engine/ui/UiTypes.h"

namespace engine::ui {

/// One finger's event as an element receives it.
struct PointerEventData {
    int fingerId = 0;
    /// Screen pixels, origin bottom-left, y up (as Input gives touches).
    Vector2 screenPosition{0.0f};
    Vector2 pressScreenPosition{0.0f};
    /// The finger in the receiving element's own space and that element's rectangle, canvas units.
    Vector2 localPosition{0.0f};
    Vector2 localPressPosition{0.0f};
    Rect localRect;
    /// Movement since the last event, in the element's own space, canvas units.
    Vector2 localDelta{0.0f};
    /// Pointer up: the finger was lifted over the element it pressed.
    bool over = false;
};

/// What a UI component does with fingers. UiSystem finds handlers on the objects that touches land on: the
/// press goes to the nearest object (from the touched one up) with a press handler, a drag to the
/// nearest with a drag handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    /// Takes presses (downs, ups, clicks); false for drag-only handlers such as a scroll view.
    virtual bool HandlesPress() const { return true; }
    /// Takes drags.
    virtual bool HandlesDrag() const { return false; }
    /// A drag starts on the press itself (a slider) rather than after the finger has travelled.
    virtual bool DragsAtOnce() const { return false; }

    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    /// The finger that pressed this element lifted (anywhere) or was cancelled; `over` tells which.
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    /// The finger lifted over the element it pressed, and no drag took the press over.
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    /// A scroll took the press over: no click will follow for this finger.
    virtual void OnPressTakenOver(int /*fingerId*/) {}

    virtual void OnBeginDrag(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}
};

}
