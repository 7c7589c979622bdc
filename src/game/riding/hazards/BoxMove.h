#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A box that starts moving: the rider's body entering enables the object's own animation.
class BoxMove : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BoxMove>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

}
