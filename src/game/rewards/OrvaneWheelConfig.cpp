/*
 * Supplies the wheel with its prizes and spin settings, and turns elapsed time into progress along
 * a curve of straight segments.
 */
#include "game/rewards/OrvaneWheelConfig.h"

#include <algorithm>

namespace game {

void OrvaneWheelConfig::Describe(engine::TypeBuilder<OrvaneWheelConfig>& type) {
    type.Field("prizes", &OrvaneWheelConfig::prizes)
        .Field("tingSound", &OrvaneWheelConfig::tingSound)
        .Field("speedMultiplier", &OrvaneWheelConfig::speedMultiplier)
        .Field("duration", &OrvaneWheelConfig::duration)
        .Field("animationCurve", &OrvaneWheelConfig::animationCurve);
}

OrvaneWheelConfig* OrvaneWheelConfig::Instance(engine::Engine& engine) {
    if (!s_instance) {
        s_instance = engine.FindObjectOfType<OrvaneWheelConfig>(true);
    }
    return s_instance;
}

// Finds the first point whose x reaches t and interpolates from the one before it, so points must
// be listed by rising x. With the default curve, 0.6 lies between 0.5 and 0.75 and gives 0.78 +
// 0.17 * 0.1 / 0.25 = 0.848. An empty curve means constant speed.
float OrvaneWheelConfig::Evaluate(float t) const {
    if (animationCurve.empty()) {
        return std::clamp(t, 0.0f, 1.0f);
    }
    if (t <= animationCurve.front().x) {
        return animationCurve.front().y;
    }
    for (std::size_t i = 1; i < animationCurve.size(); ++i) {
        const engine::Vector2 a = animationCurve[i - 1];
        const engine::Vector2 b = animationCurve[i];
        if (t <= b.x) {
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
    }
    return animationCurve.back().y;
}

}
