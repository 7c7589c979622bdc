/*
 * Places the camera behind its target in LateUpdate. Heading and height are eased from the
 * camera's own current transform, which is thus the only memory of the damping, while the distance
 * moves in fixed steps.
 */
#include "game/riding/SmoothFollow.h"

#include "game/riding/Motorcycle_Controller.h"

#include <algorithm>
#include <cmath>

namespace game {

void SmoothFollow::Describe(engine::TypeBuilder<SmoothFollow>& type) {
    type.Field("target", &SmoothFollow::target)
        .Field("distance", &SmoothFollow::distance)
        .Field("WantedDistance", &SmoothFollow::WantedDistance)
        .Field("height", &SmoothFollow::height)
        .Field("heightDamping", &SmoothFollow::heightDamping)
        .Field("rotationDamping", &SmoothFollow::rotationDamping)
        .Field("isShip", &SmoothFollow::isShip);
}

void SmoothFollow::Start() {
    // Replaces any value the scene gave, so the creep stays idle until one of the two distances is
    // changed later.
    WantedDistance = distance;
}

void SmoothFollow::LateUpdate() {
    if (!target) {
        return;
    }
    const float dt = engine().time().deltaTime();
    engine::Transform& camera = transform();
    const engine::Transform& followed = target->transform();

    const float wantedHeading = followed.eulerAngles().y;
    const float wantedHeight = followed.position().y + height;
    float heading = camera.eulerAngles().y;
    float currentHeight = camera.position().y;

    // A crash freezes the heading only; height and distance go on following.
    if (!Motorcycle_Controller::crash) {
        // Picks the shorter way round: from 350 to 10 degrees the difference is -340, which
        // becomes 20.
        float d = std::fmod(wantedHeading - heading, 360.0f);
        if (d < 0.0f) {
            d += 360.0f;
        }
        if (d > 180.0f) {
            d -= 360.0f;
        }
        heading += d * std::clamp(rotationDamping * dt, 0.0f, 1.0f);
    }
    // The clamp stops a long frame from overshooting the wanted height.
    currentHeight += (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    // Per frame, not per second: the creep is part of the camera's feel as tuned.
    const float creep = isShip ? 0.05f : 0.01f;
    if (distance < WantedDistance) {
        distance += creep;
    } else if (distance > WantedDistance) {
        distance -= creep;
    }

    const engine::Quaternion turn = engine::QuaternionFromEuler({0.0f, heading, 0.0f});
    engine::Vector3 position = followed.position() - turn * engine::Vector3(0.0f, 0.0f, 1.0f) * distance;
    position.y = currentHeight;
    camera.SetPosition(position);
    camera.LookAt(followed.position());
}

}
