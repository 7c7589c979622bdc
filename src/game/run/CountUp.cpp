/*
 * Arithmetic for star counters: a saturating narrowing and a linear step whose state stays with
 * the caller.
 */
#include "game/run/CountUp.h"

#include <algorithm>
#include <limits>

namespace game {

std::int32_t ClampStars(std::int64_t stars) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stars, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool StepCountUp(float& current, float initial, float target, float rate, float dt) {
    // From 0 to 30 at rate 1.5 and dt 0.1, a step adds 4.5; the seventh passes 30 and is cut back.
    current += rate * dt * (target - initial);
    const bool reached = target >= initial ? current >= target : current <= target;
    if (reached) {
        current = target;
    }
    return reached;
}

}
