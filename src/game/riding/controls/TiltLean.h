#pragma once

#include "game/riding/RideCommands.h"

namespace game {

/// The lean that tilting the device asks for, with the tilt option on.
struct TiltLean {
    bool back = false;
    bool forward = false;
    /// Share of a held lean key's torque, 0 to 1.
    float strength = 0.0f;
};

/// `accelerationX` is the device acceleration's x in g; `neutral` the x calibrated as level; `sensitivity`
/// scales the tilt beyond it. Tilted towards +x (the same side as the touch mode's tilt) leans back.
TiltLean ReadTilt(float accelerationX, float neutral, float sensitivity);

/// Adds the tilt's lean to commands that lean on no button or key: those always win over the tilt.
/// True when the lean now comes from the tilt alone.
bool ApplyTiltLean(RideCommands& commands, const TiltLean& tilt);

}
