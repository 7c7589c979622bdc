#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The ship's bump against a limit: shakes the view (the lens under the camera tagged "MainCamera") and
/// removes itself after `lifetime`, so the next bump can make a new one.
class ShakeEffect : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ShakeEffect>& type);

    /// Seconds of scaled time the effect exists.
    float lifetime = 0.6f;
    /// Largest offset of the lens, metres per axis.
    engine::Vector3 strength{0.25f, 0.25f, 0.0f};

protected:
    void Start() override;

private:
    engine::Routine RemoveLater();
};

}
