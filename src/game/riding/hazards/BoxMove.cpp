/*
 * Starts the object's animation on the rider's contact; the box then goes off even if there is no
 * animator.
 */
#include "game/riding/hazards/BoxMove.h"

#include "engine/anim/Animator.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void BoxMove::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody")) {
        return;
    }
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
    }
    hazards::DisarmOwnBox(*this);
}

}
