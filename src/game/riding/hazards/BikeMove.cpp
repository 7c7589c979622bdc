/*
 * Launches the chassis once, then turns off both of its own colliders.
 */
#include "game/riding/hazards/BikeMove.h"

#include "engine/physics/MeshCollider.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void BikeMove::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "body")) {
        return;
    }
    if (engine::Rigidbody* body = hazards::BodyOf(other)) {
        // Over a physics step of 0.02 s, for example, this adds 66 m/s upward and 26 m/s forward.
        body->AddForce({0.0f, 3300.0f, 1300.0f}, engine::ForceMode::Acceleration);
    }
    hazards::DisarmOwnBox(*this);
    if (auto* mesh = GetComponent<engine::MeshCollider>()) {
        mesh->SetEnabled(false);
    }
}

}
