/*
 * Applies one gravity setting to the whole list, skipping empty elements and objects without a
 * rigid body.
 */
#include "game/riding/hazards/RigidBodySet.h"

#include "game/riding/hazards/HazardContacts.h"

namespace game {

void RigidBodySet::Describe(engine::TypeBuilder<RigidBodySet>& type) {
    type.Field("obj", &RigidBodySet::obj).Field("Gravity", &RigidBodySet::Gravity);
}

void RigidBodySet::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody")) {
        return;
    }
    for (const auto& element : obj) {
        if (auto* body = element ? element->GetComponent<engine::Rigidbody>() : nullptr) {
            body->useGravity = Gravity;
            body->ApplyChanges();
            // A sleeping body is not simulated, so without this it could stay hanging after
            // gravity comes on.
            body->WakeUp();
        }
    }
}

}
