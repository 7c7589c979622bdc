/*
 * Reads the ride controls through the key bindings, then silences those whose on-screen button is
 * locked, so callers get input that already respects the locks.
 */
#include "game/riding/ButtonLock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEvents.h"
#include "game/riding/controls/KeyBindings.h"

namespace game {

bool IsButtonLocked(const engine::GameObject* button) {
    const auto* events = button ? button->GetComponent<engine::ui::PointerEvents>() : nullptr;
    return events && !events->enabled();
}

UnlockedKeys ReadUnlockedKeys(const engine::Input& input, const KeyBindings& bindings,
                              const engine::GameObject* rightBt, const engine::GameObject* leftBt,
                              const engine::GameObject* accelerateBt, const engine::GameObject* brakeBt) {
    UnlockedKeys keys;
    keys.horizontal = bindings.Axis(input, RideAction::LeanBack, RideAction::LeanForward, 0);
    // The sign picks the button to ask: with only rightBt locked, 1 becomes 0 while -1 still
    // passes.
    if ((keys.horizontal > 0.0f && IsButtonLocked(rightBt)) || (keys.horizontal < 0.0f && IsButtonLocked(leftBt))) {
        keys.horizontal = 0.0f;
    }
    keys.vertical = bindings.Axis(input, RideAction::Brake, RideAction::Accelerate, 1);
    if ((keys.vertical > 0.0f && IsButtonLocked(accelerateBt)) || (keys.vertical < 0.0f && IsButtonLocked(brakeBt))) {
        keys.vertical = 0.0f;
    }
    // The pad buttons are reported apart from the axes, so the lock has to be applied again here;
    // otherwise a held pad button would get past a locked touch button.
    keys.gamepadAccelerate = bindings.PadHeld(input, RideAction::Accelerate) && !IsButtonLocked(accelerateBt);
    keys.gamepadBrake = bindings.PadHeld(input, RideAction::Brake) && !IsButtonLocked(brakeBt);
    return keys;
}

}
