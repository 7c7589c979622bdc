#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A carrier: the rider's body entering makes the vehicle tagged "Player" a child of this object (so it rides
/// along, keeping its place in the world) and its chassis ("body") kinematic, for the rest of the scene.
class ParentPlayer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParentPlayer>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

}
