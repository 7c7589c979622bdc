/*
 * Waits until the platform may run, then spends each physics step's travel distance along the
 * waypoints.
 */
#include "game/riding/hazards/CarrierMove.h"

#include <glm/geometric.hpp>

namespace game {

void CarrierMove::Describe(engine::TypeBuilder<CarrierMove>& type) {
    type.Field("points", &CarrierMove::points)
        .Field("speed", &CarrierMove::speed)
        .Field("waitForRider", &CarrierMove::waitForRider);
}

void CarrierMove::Start() {
    if (!waitForRider) {
        isRun = true;
    }
}


void CarrierMove::FixedUpdate() {
    if (!isRun) {
        engine::GameObject* player = engine().FindWithTag("Player");
        // Once true this is not tested again, so the platform keeps going even if the vehicle
        // leaves it.
        isRun = player && player->IsChildOf(gameObject());
    }
    if (!isRun || arrived()) {
        return;
    }
    float step = speed * engine().time().fixedDeltaTime();
    engine::Vector3 at = transform().position();
    while (step > 0.0f && !arrived()) {
        const engine::Vector3 goal = points[static_cast<std::size_t>(next)];
        const float left = glm::length(goal - at);
        // Leftover distance carries past a waypoint: with a step of 0.08 m and 0.03 m left, 0.05 m
        // goes towards the next. A zero distance also lands here, which keeps the division below
        // from dividing by zero.
        if (left <= step) {
            at = goal;
            step -= left;
            ++next;
        } else {
            at += (goal - at) * (step / left);
            step = 0.0f;
        }
    }
    transform().SetPosition(at);
}

}
