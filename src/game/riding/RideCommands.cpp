/*
 * Merges held buttons with tilt or axis values into one set of commands, keeping no state between
 * calls, so the caller must resolve them afresh at each step.
 */
#include "game/riding/RideCommands.h"

namespace game {

namespace {
// Tilt below this, in g, is the hand's tremor, not a lean.
constexpr float kTiltThreshold = 0.07f;
}

RideCommands ResolveTouchCommands(const HeldButtons& held, bool useTilt, float tiltX) {
    RideCommands c;
    if (useTilt) {
        if (tiltX > kTiltThreshold) {
            c.left = true;
            c.leftORright = true;
        } else if (tiltX < -kTiltThreshold) {
            c.right = true;
        }
        c.leftORright = c.left || c.right;
    }
    c.accelerate = held.isAccelerate;
    c.brake = held.isBrake;
    // Buttons add to the tilt instead of replacing it: a tilt of 0.1 with the right button held
    // sets both left and right.
    if (held.isLeft) {
        c.left = true;
        if (held.isRight) {
            c.right = true;
        }
        c.leftORright = true;
    } else if (held.isRight) {
        c.right = true;
        c.leftORright = true;
    }
    return c;
}

RideCommands ResolveKeyboardCommands(const HeldButtons& held, float horizontal, float vertical,
                                     bool gamepadAccelerate) {
    // Brake stays unset here; Motorcycle_Controller fills it in afterwards, together with its
    // reverse timing.
    RideCommands c;
    c.leftORright = horizontal != 0.0f || held.isRight || held.isLeft;
    c.right = horizontal > 0.0f || held.isRight;
    c.left = horizontal < 0.0f || held.isLeft;
    c.accelerate = vertical > 0.0f || gamepadAccelerate || held.isAccelerate;
    return c;
}

}
