#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace game {

/// Moves a carrier platform along its waypoints on the physics step, once it carries the vehicle tagged
/// "Player" (a carrier trigger below it has taken the vehicle in), or at once when `waitForRider` is false.
/// The platform has no rigid body of its own, so a vehicle carried on it moves with it and is not dragged.
class CarrierMove : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CarrierMove>& type);

    /// World positions, metres, visited in order from where the platform stands.
    std::vector<engine::Vector3> points;
    /// Metres per second of scaled time.
    float speed = 4.0f;
    bool waitForRider = true;
    /// The platform is moving.
    bool isRun = false;
    /// Index of the waypoint being approached.
    int next = 0;

    /// The platform has reached its last waypoint.
    bool arrived() const { return next >= static_cast<int>(points.size()); }

protected:
    void Start() override;
    void FixedUpdate() override;
};

}
