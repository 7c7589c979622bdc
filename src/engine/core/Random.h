#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine's seedable source of uniform random numbers; headless runs seed it for repeatable results.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) : m_engine(seed) {}
    void Seed(std::uint64_t seed) { m_engine.seed(seed); }

    /// Uniform in [0, 1].
    float value() { return Range(0.0f, 1.0f); }
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);

private:
    std::mt19937_64 m_engine;
};

}
