#pragma once

// Calls on the optional scene references of the run components: a reference the scene left empty is
// skipped, as a missing optional object is no error.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

inline void SetLabel(engine::ui::Text* label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

inline void SetObjectActive(engine::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

inline void SetAnimatorTrigger(engine::Animator* animator, const std::string& trigger) {
    if (animator) {
        animator->SetTrigger(trigger);
    }
}

}
