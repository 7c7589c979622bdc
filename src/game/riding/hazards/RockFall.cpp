/*
 * Releases a held rock by changing its body's settings and then waking it.
 */
#include "game/riding/hazards/RockFall.h"

#include "game/riding/hazards/HazardContacts.h"

namespace game {

void RockFall::Describe(engine::TypeBuilder<RockFall>& type) {
    type.Field("Rock", &RockFall::Rock);
}

void RockFall::OnTriggerEnter(engine::Collider& other) {
    auto* body = Rock ? Rock->GetComponent<engine::Rigidbody>() : nullptr;
    if (!hazards::EnteredBy(other, "MainBody") || !body) {
        return;
    }
    body->useGravity = true;
    // Gravity alone would not move the rock while its body is kinematic.
    body->isKinematic = false;
    body->ApplyChanges();
    body->WakeUp();
}

}
