#pragma once

#include "engine/core/Engine.h"

namespace game {

/// On the spaceship: a space object ("SpaceObj") entering its volume blows the ship up, and a second later
/// the rider falls out and the run crashes.
class ShipDestroy : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShipDestroy>& type);

    /// The explosion, shown when the ship is hit.
    engine::Ref<engine::GameObject> Destroy;
    /// The flight objects, hidden when the ship is hit.
    engine::Ref<engine::GameObject> a1, a2;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Destruction();
};

}
