/*
 * Attaches the vehicle to this object and then takes its chassis out of the physics simulation.
 */
#include "game/riding/hazards/ParentPlayer.h"

#include "game/riding/hazards/HazardContacts.h"

namespace game {

void ParentPlayer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* player = engine().FindWithTag("Player");
    if (!hazards::EnteredBy(other, "MainBody") || !player) {
        return;
    }
    player->SetParent(&gameObject(), true);
    engine::GameObject* chassis = engine().FindWithTag("body");
    if (auto* body = chassis ? chassis->GetComponent<engine::Rigidbody>() : nullptr) {
        // A kinematic body is not moved by forces or gravity, so neither pulls the chassis off its
        // carrier.
        body->isKinematic = true;
        body->ApplyChanges();
    }
}

}
