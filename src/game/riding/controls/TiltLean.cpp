#include "game/riding/controls/TiltLean.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Below this, in g, the tilt is the hand's tremor (as for the touch mode's tilt).
constexpr float kDeadZone = 0.07f;
// A tilt of this many g beyond level (about 30 degrees) leans as hard as a key.
constexpr float kFullLean = 0.5f;
}

TiltLean ReadTilt(float accelerationX, float neutral, float sensitivity) {
    TiltLean tilt;
    const float beyond = (accelerationX - neutral) * sensitivity;
    if (!std::isfinite(beyond) || std::abs(beyond) <= kDeadZone) {
        return tilt;
    }
    tilt.back = beyond > 0.0f;
    tilt.forward = beyond < 0.0f;
    tilt.strength = std::min(std::abs(beyond) / kFullLean, 1.0f);
    return tilt;
}

bool ApplyTiltLean(RideCommands& commands, const TiltLean& tilt) {
    if (commands.leftORright || !(tilt.back || tilt.forward)) {
        return false;
    }
    commands.left = tilt.back;
    commands.right = tilt.forward;
    commands.leftORright = true;
    return true;
}

}
