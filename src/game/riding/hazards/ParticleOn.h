#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A burst at a spot: the rider's body entering creates a copy of `Particle` at this object's position plus
/// `Pos`, unrotated, under this object; once per load.
class ParticleOn : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParticleOn>& type);

    engine::PrefabRef Particle;
    /// Metres from this object's position, world axes.
    engine::Vector3 Pos{0.0f};
    bool isScale = false;
    /// Local scale of the copy when `isScale`.
    engine::Vector3 Scale{1.0f};

    void OnTriggerEnter(engine::Collider& other) override;
};

}
