#pragma once

#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class Collider;
}

namespace game {

/// A checkpoint gate across the track: when the rider's body rides through it during a live run it lights
/// up, awards stars and records the run's progress, so that a crash offers a retry from here.
class Checkpoint : public engine::Component {
public:
    /// The gate passed last; a gate does not fire again while it is the last one. Class-wide.
    static inline const engine::Transform* lastPoint = nullptr;
    /// Respawn position of the in-place respawn: the last gate's x and y, z = 0. Class-wide.
    static inline engine::Vector3 Pos{0.0f};

    static void Describe(engine::TypeBuilder<Checkpoint>& type);

    /// RGBA the gate takes once passed.
    engine::Color activatedColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Ref<engine::MeshRenderer> objectToChangeColor;
    engine::Ref<engine::GameObject> Light;
    engine::PrefabRef Particle;
    /// The gate's own sound, taken at start.
    engine::Ref<engine::AudioSource> audioSource;

    /// Respawns a vehicle at `Pos` through the spawner on the "Canvas" object.
    static void Reset(engine::Engine& engine);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    /// Whether `lastPoint` still lives: a gate of an unloaded scene may share its address with a new one.
    static inline std::weak_ptr<void> s_lastPointAlive;
    bool IsLastPoint() const { return lastPoint == &transform() && !s_lastPointAlive.expired(); }
    void Fire();
    engine::Routine StoreProgress();
};

}
