/*
 * Copies the body's awake state to `anim` every frame; if either is missing, nothing is changed.
 */
#include "game/riding/hazards/ChAnim.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void ChAnim::Describe(engine::TypeBuilder<ChAnim>& type) {
    type.Field("anim", &ChAnim::anim);
}

void ChAnim::Update() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (anim && body) {
        anim->SetEnabled(!body->IsSleeping());
    }
}

}
