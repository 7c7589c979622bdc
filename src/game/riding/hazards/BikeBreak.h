#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A braking zone: the rider's body entering holds the brake of the vehicle tagged "Player", as the brake
/// button does; it stays held until the player lets go of the brake.
class BikeBreak : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BikeBreak>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

}
