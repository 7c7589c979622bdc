/*
 * Averages the per-frame rates of an interval and publishes the result. Update feeds each frame to
 * CountFrame, which closes the interval through StartNewInterval once timeleft runs out.
 */
#include "game/settings/FramerateCounter.h"

#include <limits>

namespace game {

void FramerateCounter::Describe(engine::TypeBuilder<FramerateCounter>& type) {
    type.Field("updateRate", &FramerateCounter::updateRate)
        .Field("onFramerateCalculated", &FramerateCounter::onFramerateCalculated)
        .Method("StartNewInterval", &FramerateCounter::StartNewInterval)
        .Method("ResetTimeLeft", &FramerateCounter::ResetTimeLeft);
}

void FramerateCounter::Update() {
    CountFrame(engine().time().deltaTime(), engine().time().timeScale());
}

void FramerateCounter::CountFrame(float frameSeconds, float timeScale) {
    timeleft -= frameSeconds;
    // 0 ÷ 0 on a frozen frame: the interval's rate is then not a number, on purpose.
    accum += frameSeconds == 0.0f ? std::numeric_limits<float>::quiet_NaN() : timeScale / frameSeconds;
    ++frames;
    if (timeleft <= 0.0f) {
        StartNewInterval();
    }
}

void FramerateCounter::StartNewInterval() {
    ResetTimeLeft();
    // The mean of the summed rates: two frames of 0.5 s at time scale 1 add 2 each, giving 4 ÷ 2 =
    // 2.
    currentFrameRate = frames > 0 ? accum / static_cast<float>(frames) : std::numeric_limits<float>::quiet_NaN();
    accum = 0.0f;
    frames = 0;
    // Last, so that listeners read the new rate and find the sums already cleared.
    onFramerateCalculated.Invoke();
}

}
