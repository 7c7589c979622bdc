#pragma once

namespace game {

/// The commands resolved in one frame; `left` leans back, `right` leans forward.
struct RideCommands {
    bool accelerate = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    bool leftORright = false;
};

/// Held state of the four touch buttons.
struct HeldButtons {
    bool isRight = false;
    bool isLeft = false;
    bool isBrake = false;
    bool isAccelerate = false;
};

/// Touch mode: buttons, and device tilt when `useTilt` (accelerometer on and the screen in landscape).
/// `tiltX` is the device acceleration's x, in g. Touch mode has no reverse.
RideCommands ResolveTouchCommands(const HeldButtons& held, bool useTilt, float tiltX);

/// Keyboard mode, without the brake (which needs the held time; the controller resolves it).
/// `horizontal` and `vertical` are the raw axes; only their sign matters.
RideCommands ResolveKeyboardCommands(const HeldButtons& held, float horizontal, float vertical,
                                     bool gamepadAccelerate);

}
