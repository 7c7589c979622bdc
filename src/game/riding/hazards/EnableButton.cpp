/*
 * Offers scene data a named method that enables `Anim`; with no animator assigned, the call does
 * nothing.
 */
#include "game/riding/hazards/EnableButton.h"

#include "engine/anim/Animator.h"

namespace game {

void EnableButton::Describe(engine::TypeBuilder<EnableButton>& type) {
    type.Field("Anim", &EnableButton::Anim).Method("EnableButtons", &EnableButton::EnableButtons);
}

void EnableButton::EnableButtons() {
    if (Anim) {
        Anim->SetEnabled(true);
    }
}

}
