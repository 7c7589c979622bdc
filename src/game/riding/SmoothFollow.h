#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Keeps the camera behind and above its target with damped heading and height, and a distance that
/// creeps towards `WantedDistance`.
class SmoothFollow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SmoothFollow>& type);

    engine::Ref<engine::GameObject> target;
    /// metres behind the target, in the horizontal plane
    float distance = 10.0f;
    /// metres; taken from `distance` at start
    float WantedDistance = 0.0f;
    /// metres above the target
    float height = 5.0f;
    /// per second
    float heightDamping = 2.0f;
    /// per second
    float rotationDamping = 3.0f;
    /// faster distance creep (the spaceship)
    bool isShip = false;

protected:
    void Start() override;
    void LateUpdate() override;
};

}
