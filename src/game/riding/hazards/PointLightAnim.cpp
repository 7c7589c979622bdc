/*
 * Counts up scaled time and, at the limit, starts a shake and recolours the light if there is one.
 */
#include "game/riding/hazards/PointLightAnim.h"

#include "engine/anim/Tween.h"
#include "engine/render/Light.h"

namespace game {

void PointLightAnim::Describe(engine::TypeBuilder<PointLightAnim>& type) {
    type.Field("timeLimit", &PointLightAnim::timeLimit).Field("elapsedTime", &PointLightAnim::elapsedTime);
}

void PointLightAnim::Update() {
    elapsedTime += engine().time().deltaTime();
    if (elapsedTime < timeLimit) {
        return;
    }
    // Restarting from zero drops any overshoot: a flash at 0.52 s with a 0.5 s limit does not
    // shorten the next wait.
    elapsedTime = 0.0f;
    engine::Tween::ShakePosition(gameObject(), 0.45f, engine::Vector3(5.0f), 5, 90.0f, true);
    if (auto* light = GetComponent<engine::Light>()) {
        engine::Random& random = engine().random();
        // Brings a whole number into the 0 to 1 colour range; 51 gives 0.2.
        const float r = static_cast<float>(random.Range(0, 255)) / 255.0f;
        const float g = static_cast<float>(random.Range(0, 255)) / 255.0f;
        const float b = static_cast<float>(random.Range(0, 255)) / 255.0f;
        light->color = {r, g, b, 1.0f};
    }
}

}
