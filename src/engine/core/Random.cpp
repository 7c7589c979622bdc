/*
 * Maps raw draws of one seeded generator onto float and integer ranges.
 */
#include "engine/core/Random.h"

namespace engine {

float Random::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    // 24 bits keep every float in [0, 1] reachable, 1 included.
    const auto bits = static_cast<std::uint32_t>(m_engine() >> 40);
    // The largest draw, 16777215, gives exactly 1.
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * unit;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // The distribution includes both ends: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(min, maxExclusive - 1);
    return distribution(m_engine);
}

}
