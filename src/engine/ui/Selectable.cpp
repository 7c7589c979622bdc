/*
 * Picks a tint and scale from the control's state and eases the shown values towards them, one
 * call of AdvanceTransition per step.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine::ui {

Graphic* Selectable::TintTarget() const {
    return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
}

void Selectable::AdvanceTransition(float realSeconds) {
    m_frameSeconds = realSeconds;
    Color target = normalColor;
    float scale = 1.0f;
    // Disabled outranks pressed, and pressed outranks hovered.
    if (transition == Transition::None) {
        target = Color(1.0f);
    } else if (!IsInteractable()) {
        target = disabledColor;
    } else if (m_pressed) {
        target = pressedColor;
        scale = pressedScale;
    } else if (m_hovered) {
        target = highlightedColor;
    }
    // The first call snaps, so a new control does not fade in from white; a zero duration snaps
    // too, which keeps the division below valid.
    if (!m_settled || fadeDuration <= 0.0f) {
        m_tint = m_targetTint = m_fromTint = target;
        m_scale = m_targetScale = m_fromScale = scale;
        m_progress = 1.0f;
        m_settled = true;
        return;
    }
    if (target != m_targetTint || scale != m_targetScale) {
        // A new state eases from wherever the last change had got to.
        m_fromTint = m_tint;
        m_fromScale = m_scale;
        m_targetTint = target;
        m_targetScale = scale;
        m_progress = 0.0f;
    }
    // With a fade of 0.08 s, a 0.02 s frame advances progress by 0.25.
    m_progress = std::min(1.0f, m_progress + realSeconds / fadeDuration);
    m_tint = glm::mix(m_fromTint, m_targetTint, m_progress);
    m_scale = m_fromScale + (m_targetScale - m_fromScale) * m_progress;
}

}
