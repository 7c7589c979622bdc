/*
 * Switches the vehicle between riding and being carried, with `isParent` choosing the direction
 * for control, constraints and parent alike.
 */
#include "game/riding/hazards/BikeControl.h"

#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void BikeControl::Describe(engine::TypeBuilder<BikeControl>& type) {
    type.Field("isParent", &BikeControl::isParent);
}

void BikeControl::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody")) {
        return;
    }
    using C = engine::RigidbodyConstraints;
    engine::GameObject* player = engine().FindWithTag("Player");
    auto* controller = player ? player->GetComponent<Motorcycle_Controller>() : nullptr;
    engine::Rigidbody* chassis = controller ? controller->body.get() : nullptr;
    // This flag is static, shared by all controllers, so it changes even when no player or chassis
    // was found.
    Motorcycle_Controller::isControllable = !isParent;
    if (chassis) {
        // Carried, the chassis can still move in y; released, it moves in x and y and turns about
        // z.
        chassis->constraints = isParent ? C::FreezePositionX | C::FreezePositionZ
                                        : C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY;
        chassis->ApplyChanges();
    }
    if (player) {
        player->SetParent(isParent ? &gameObject() : nullptr, true);
    }
    hazards::DisarmOwnBox(*this);
}

}
