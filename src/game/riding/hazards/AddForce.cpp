/*
 * Turns a contact into a push along one of two branches that `isBike` selects, so one pad never
 * serves both the rider's body and the chassis. Either branch ends by switching off the pad's own
 * box.
 */
#include "game/riding/hazards/AddForce.h"

#include "game/riding/hazards/HazardContacts.h"
#include "game/run/RideVehicle.h"

namespace game {

void AddForce::Describe(engine::TypeBuilder<AddForce>& type) {
    type.Field("x", &AddForce::x)
        .Field("y", &AddForce::y)
        .Field("z", &AddForce::z)
        .Field("obj", &AddForce::obj)
        .Field("isBike", &AddForce::isBike)
        .Field("IsForce", &AddForce::IsForce);
}

void AddForce::OnTriggerEnter(engine::Collider& other) {
    using namespace hazards;
    if (EnteredBy(other, "MainBody") && !isBike) {
        // Every listed object is pushed, the last one too: a designer lists what should move.
        for (const auto& element : obj) {
            // Empty elements and objects without a rigid body are passed over, so one gap in the
            // list does not stop the rest.
            if (auto* body = element ? element->GetComponent<engine::Rigidbody>() : nullptr) {
                body->AddForce({x, y, z}, engine::ForceMode::Force);
            }
        }
        DisarmOwnBox(*this);
    }
    if (EnteredBy(other, "body") && isBike) {
        if (engine::Rigidbody* body = BodyOf(other)) {
            if (IsForce) {
                // Vehicle 1 or 3 gets k = 1.2, so x = 10 becomes 12; z stays unscaled.
                const float k = VehicleFactor(RideVehicle(engine().preferences(), "AddForce"));
                body->AddForce({x * k, y * k, z}, engine::ForceMode::VelocityChange);
            } else {
                body->AddForce({x, y, z}, engine::ForceMode::Force);
            }
        }
        DisarmOwnBox(*this);
    }
}

}
