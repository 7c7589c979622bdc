#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A launcher: the chassis ("body") entering is thrown up and forward with an acceleration of
/// (0, 3300, 1300) m/s² for one physics step; then the launcher's box and mesh colliders go off.
class BikeMove : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BikeMove>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

}
