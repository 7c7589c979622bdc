#pragma once

namespace engine {
class GameObject;
class Input;
}

namespace game {

class KeyBindings;

/// A touch button is locked while its pointer-event component is disabled (the tutorial teaches the
/// controls one at a time this way). A missing button, or one without that component, locks nothing.
bool IsButtonLocked(const engine::GameObject* button);

/// The keyboard and gamepad controls, with those of locked buttons silenced, so that keys are locked and
/// unlocked together with their buttons. The keys and gamepad buttons are those `bindings` bind, with the
/// gamepad's stick beside them.
struct UnlockedKeys {
    /// Raw axes, -1, 0 or 1; a direction whose button is locked reads 0.
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool gamepadAccelerate = false;
    bool gamepadBrake = false;
};

UnlockedKeys ReadUnlockedKeys(const engine::Input& input, const KeyBindings& bindings,
                              const engine::GameObject* rightBt, const engine::GameObject* leftBt,
                              const engine::GameObject* accelerateBt, const engine::GameObject* brakeBt);

}
