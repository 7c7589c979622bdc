#pragma once

namespace engine {
class Input;
}

namespace game {

/// The presses of the five controls made this frame on the keyboard or the gamepad, for the tutorial's
/// prompts: the same keys and buttons that drive the vehicle (the axes "Horizontal" and "Vertical", the
/// gamepad's button 2 to accelerate and button 1 to brake, Space to jump).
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
    ControlPresses Read(const engine::Input& input);

private:
    float m_horizontal = 0.0f;
    float m_vertical = 0.0f;
};

}
