#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace game {

/// A force pad. With `isBike` false the rider's body ("MainBody") entering pushes the listed objects with a
/// force; with `isBike` true the chassis ("body") entering is itself pushed, with a velocity change when
/// `IsForce` (x and y scaled by 1.2 on the Vespa and BatMan) or else with a force. Acts once per load.
class AddForce : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AddForce>& type);

    /// Newtons, or metres per second when `IsForce` and `isBike`.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    /// Pushed when the rider's body enters and `isBike` is false; empty elements are skipped.
    std::vector<engine::Ref<engine::GameObject>> obj;
    bool isBike = false;
    bool IsForce = false;

    /// The factor on x and y of a velocity-change push for a vehicle number.
    static float VehicleFactor(int vehicle) { return vehicle == 1 || vehicle == 3 ? 1.2f : 1.0f; }

    void OnTriggerEnter(engine::Collider& other) override;
};

}
