#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The carrier trigger: the rider's body entering hands the vehicle to the carrier (`isParent`: control off,
/// chassis held in x and z, the vehicle a child of this object) or back to the player (control on, chassis
/// held in its plane, the vehicle at the scene root). Each carrier acts once per load.
class BikeControl : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BikeControl>& type);

    bool isParent = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}
