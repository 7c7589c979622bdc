/*
 * Compares the lean and the throttle axis with their values from the previous call and reports a
 * press when one leaves zero or changes sign. The new values are stored last, for the next call.
 * Pad buttons and jump use the bindings' own went-down checks instead.
 */
#include "game/run/TutorialKeys.h"

#include "engine/core/Input.h"
#include "game/riding/controls/KeyBindings.h"

namespace game {

ControlPresses TutorialKeys::Read(const engine::Input& input) {
    static const KeyBindings defaults = KeyBindings::Defaults();
    return Read(input, defaults);
}

ControlPresses TutorialKeys::Read(const engine::Input& input, const KeyBindings& bindings) {
    const float horizontal = bindings.Axis(input, RideAction::LeanBack, RideAction::LeanForward, 0);
    const float vertical = bindings.Axis(input, RideAction::Brake, RideAction::Accelerate, 1);
    ControlPresses pressed;
    // Going straight from -1 to 1 is a right press, since the old value need only be at or below
    // 0; going from 0.4 to 1 is not.
    pressed.right = (horizontal > 0.0f && m_horizontal <= 0.0f) || bindings.PadWentDown(input, RideAction::LeanForward);
    pressed.left = (horizontal < 0.0f && m_horizontal >= 0.0f) || bindings.PadWentDown(input, RideAction::LeanBack);
    pressed.accelerate = (vertical > 0.0f && m_vertical <= 0.0f) || bindings.PadWentDown(input, RideAction::Accelerate);
    pressed.brake = (vertical < 0.0f && m_vertical >= 0.0f) || bindings.PadWentDown(input, RideAction::Brake);
    pressed.jump = bindings.WentDown(input, RideAction::Jump);
    m_horizontal = horizontal;
    m_vertical = vertical;
    return pressed;
}

}
