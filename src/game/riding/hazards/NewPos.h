#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Moves, turns and scales a scene object with tweens when the rider's body enters (once per load), or
/// whenever a button or an animation event calls `DoNewPos()`.
class NewPos : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<NewPos>& type);

    engine::Ref<engine::GameObject> obj;
    /// World position, metres.
    engine::Vector3 pos{0.0f};
    /// Euler angles, degrees.
    engine::Vector3 rot{0.0f};
    /// Local scale.
    engine::Vector3 scale{1.0f};
    /// Seconds of scaled time.
    float PosTime = 1.0f, RotTime = 1.0f, ScaleTime = 1.0f;
    bool isMove = false, isRot = false, isScale = false, PlayAudio = false;

    void DoNewPos();
    void OnTriggerEnter(engine::Collider& other) override;
};

}
