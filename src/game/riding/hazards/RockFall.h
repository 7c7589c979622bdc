#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The rider's body entering lets `Rock` fall: its rigid body gets gravity and stops being kinematic.
class RockFall : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RockFall>& type);

    engine::Ref<engine::GameObject> Rock;

    void OnTriggerEnter(engine::Collider& other) override;
};

}
