#pragma once

#include "engine/core/Engine.h"

namespace game {

/// A flashing party light: every `timeLimit` seconds of scaled time it shakes its position and takes a
/// random colour.
class PointLightAnim : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PointLightAnim>& type);

    /// Seconds of scaled time between flashes.
    float timeLimit = 0.5f;
    /// Seconds since the last flash.
    float elapsedTime = 0.0f;

protected:
    void Update() override;
};

}
