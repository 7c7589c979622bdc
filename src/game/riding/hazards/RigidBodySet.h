#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace game {

/// The rider's body entering switches gravity on or off for every listed object's rigid body.
class RigidBodySet : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RigidBodySet>& type);

    std::vector<engine::Ref<engine::GameObject>> obj;
    bool Gravity = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}
