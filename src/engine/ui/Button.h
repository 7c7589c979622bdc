#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

/// A control that calls `onClick` when a finger that pressed it lifts over it. Releasing elsewhere,
/// or a scroll taking the press over, calls nothing.
class Button : public Selectable {
public:
    Event onClick;

    /// Clicks as a finger would, if interactable.
    void Click() {
        if (IsInteractable() && isActiveAndEnabled()) {
            onClick.Invoke();
        }
    }

    void OnPointerClick(const PointerEventData& /*event*/) override { Click(); }

    static void Describe(TypeBuilder<Button>& type);
};

}
