#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A camera zone: while the rider's body is inside, the follow camera on the object tagged "MainCamera" uses
/// another height and/or distance; leaving puts back the values remembered on entering.
class CameraChange : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraChange>& type);

    /// Metres above the target while inside.
    float heightNew = 0.0f;
    /// Metres behind the target while inside.
    float DistanceNew = 0.0f;
    bool IsHeight = false;
    bool IsDistance = false;
    /// The object tagged "MainCamera", looked up at start.
    engine::Ref<engine::GameObject> MainCamera;
    /// The values replaced on the last entry, metres.
    float heightOld = 0.0f;
    float DistanceOld = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
};

}
