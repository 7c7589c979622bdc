/*
 * Turns a rider contact into a brake press on the player's controller. The box stays on, so every
 * new entry presses again.
 */
#include "game/riding/hazards/BikeBreak.h"

#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void BikeBreak::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody")) {
        return;
    }
    engine::GameObject* player = engine().FindWithTag("Player");
    if (auto* controller = player ? player->GetComponent<Motorcycle_Controller>() : nullptr) {
        controller->BrakePress(true);
    }
}

}
