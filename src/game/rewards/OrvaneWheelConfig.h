#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <vector>

namespace game {

/// The prize wheel's prize list and spin settings, filled in the scene; one per wheel screen.
class OrvaneWheelConfig : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<OrvaneWheelConfig>& type);
    /// The stored config, or the first in the loaded scenes when it is gone; null when there is none.
    static OrvaneWheelConfig* Instance(engine::Engine& engine);

    /// By sector index: 3 or less is hearts, 4 or more stars.
    std::vector<std::int32_t> prizes{1, 500, 2, 1000, 3, 250, 1, 2000};
    /// The tick of the pointer on a rim dot.
    engine::AudioClipRef tingSound;
    /// Full turns added to every spin.
    std::int32_t speedMultiplier = 5;
    /// Seconds of scaled time a spin lasts.
    std::int32_t duration = 5;
    /// Points (elapsed fraction 0..1, turned fraction 0..1) joined by straight lines.
    std::vector<engine::Vector2> animationCurve{{0.0f, 0.0f}, {0.25f, 0.45f}, {0.5f, 0.78f}, {0.75f, 0.95f}, {1.0f, 1.0f}};

    /// The curve at `t`, clamped to its ends.
    float Evaluate(float t) const;

private:
    static inline engine::Ref<OrvaneWheelConfig> s_instance;
};

}
