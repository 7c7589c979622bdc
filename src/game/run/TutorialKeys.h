#pragma once

namespace engine {
class Input;
}

namespace game {

class KeyBindings;

/// The presses of the five controls made this frame on the keyboard or the gamepad, for the tutorial's
/// prompts: the same keys and buttons that drive the vehicle (those the player has bound, and the gamepad's
/// stick).
struct ControlPresses {
    bool accelerate = false;
    bool brake = false;
    /// Lean back.
    bool left = false;
    /// Lean forward.
    bool right = false;
    bool jump = false;
    friend bool operator==(const ControlPresses&, const ControlPresses&) = default;
};

/// Turns held keys and axes into presses: a control is pressed in the frame where it goes from released to
/// held. An axis held through several frames is one press.
class TutorialKeys {
public:
    /// Call once per frame.
    ControlPresses Read(const engine::Input& input, const KeyBindings& bindings);
    /// With the default keys.
    ControlPresses Read(const engine::Input& input);

private:
    float m_horizontal = 0.0f;
    float m_vertical = 0.0f;
};

}
