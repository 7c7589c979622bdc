#include "game/riding/FlipDetector.h"

#include <cmath>
#include <initializer_list>

namespace game {

namespace {

constexpr float kBandLow = 210.0f;
constexpr float kBandHigh = 220.0f;

/// The shortest signed turn from `from` to `to`, degrees in (-180, 180].
float Turn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

/// The arc turned from `from` by `turn` crosses the inside of the upside-down band.
bool SweepsTheBand(float from, float turn) {
    const float lo = turn >= 0.0f ? from : from + turn;
    const float hi = turn >= 0.0f ? from + turn : from;
    // The band, and its copies one turn either side, against the arc [lo, hi].
    for (float shift : {-360.0f, 0.0f, 360.0f}) {
        if (hi > kBandLow + shift && lo < kBandHigh + shift) {
            return true;
        }
    }
    return false;
}

}

FlipDetector::Result FlipDetector::Observe(float z) {
    // Arms on any pass through the band, also one that falls between two observations: a fast spin
    // crosses the 10° band in less than one step.
    if ((z > kBandLow && z < kBandHigh) || (m_hasLast && SweepsTheBand(m_last, Turn(m_last, z)))) {
        flip = true;
    }
    m_last = z;
    m_hasLast = true;
    if (z > 320.0f && flip) {
        flip = false;
        return Result::FlipPast320;
    }
    if (z < 30.0f && flip) {
        flip = false;
        return Result::FlipBelow30;
    }
    return Result::None;
}

}
