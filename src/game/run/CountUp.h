#pragma once

#include <cstdint>

namespace game {

/// A star amount brought into the 32-bit range of the record's counters (a damaged record must not overflow).
std::int32_t ClampStars(std::int64_t stars);

/// One frame of a star count-up from `initial` to `target`: moves `current` by rate × dt × (target −
/// initial), so that a whole count-up takes 1 / rate seconds whatever its size, and stops it on the target.
/// Returns true when `current` has reached the target (from either side).
bool StepCountUp(float& current, float initial, float target, float rate, float dt);

}
