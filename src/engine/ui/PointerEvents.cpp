/*
 * Counts the fingers on an element so that its two events enclose the whole press, however many
 * fingers take part.
 */
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

void PointerEvents::OnPointerDown(const PointerEventData& /*event*/) {
    if (++m_fingers == 1) {
        onPointerDown.Invoke();
    }
}

void PointerEvents::OnPointerUp(const PointerEventData& /*event*/) {
    // An up without a counted down is ignored, which keeps the count from going below zero.
    if (m_fingers > 0 && --m_fingers == 0) {
        onPointerUp.Invoke();
    }
}

void PointerEvents::Describe(TypeBuilder<PointerEvents>& type) {
    type.Field("onPointerDown", &PointerEvents::onPointerDown).Field("onPointerUp", &PointerEvents::onPointerUp);
}

}
