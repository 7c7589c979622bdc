#include "game/run/TutorialKeys.h"

#include "engine/core/Input.h"

namespace game {

namespace {
constexpr int kGamepadAccelerate = 2;
constexpr int kGamepadBrake = 1;
}

ControlPresses TutorialKeys::Read(const engine::Input& input) {
    const float horizontal = input.GetAxisRaw("Horizontal");
    const float vertical = input.GetAxisRaw("Vertical");
    ControlPresses pressed;
    pressed.right = horizontal > 0.0f && m_horizontal <= 0.0f;
    pressed.left = horizontal < 0.0f && m_horizontal >= 0.0f;
    pressed.accelerate = (vertical > 0.0f && m_vertical <= 0.0f) || input.GetGamepadButtonDown(kGamepadAccelerate);
    pressed.brake = (vertical < 0.0f && m_vertical >= 0.0f) || input.GetGamepadButtonDown(kGamepadBrake);
    pressed.jump = input.GetKeyDown(engine::Key::Space);
    m_horizontal = horizontal;
    m_vertical = vertical;
    return pressed;
}

}
