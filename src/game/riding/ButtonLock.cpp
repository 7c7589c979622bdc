#include "game/riding/ButtonLock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEvents.h"

namespace game {

namespace {
constexpr int kGamepadAccelerate = 2;
constexpr int kGamepadBrake = 1;
}

bool IsButtonLocked(const engine::GameObject* button) {
    const auto* events = button ? button->GetComponent<engine::ui::PointerEvents>() : nullptr;
    return events && !events->enabled();
}

UnlockedKeys ReadUnlockedKeys(const engine::Input& input, const engine::GameObject* rightBt,
                              const engine::GameObject* leftBt, const engine::GameObject* accelerateBt,
                              const engine::GameObject* brakeBt) {
    UnlockedKeys keys;
    keys.horizontal = input.GetAxisRaw("Horizontal");
    if ((keys.horizontal > 0.0f && IsButtonLocked(rightBt)) || (keys.horizontal < 0.0f && IsButtonLocked(leftBt))) {
        keys.horizontal = 0.0f;
    }
    keys.vertical = input.GetAxisRaw("Vertical");
    if ((keys.vertical > 0.0f && IsButtonLocked(accelerateBt)) || (keys.vertical < 0.0f && IsButtonLocked(brakeBt))) {
        keys.vertical = 0.0f;
    }
    keys.gamepadAccelerate = input.GetGamepadButton(kGamepadAccelerate) && !IsButtonLocked(accelerateBt);
    keys.gamepadBrake = input.GetGamepadButton(kGamepadBrake) && !IsButtonLocked(brakeBt);
    return keys;
}

}
