/*
 * Fades the riding buttons in or out and gives the key legend the opposite state. The state is
 * applied once at start; Update then polls for the first real finger, sets the class-wide flag and
 * applies it again. Nothing here resets the flag, so later instances start with the buttons shown
 * and their Update returns at once.
 */
#include "game/run/TouchControlsReveal.h"

#include "engine/ui/Canvas.h"
#include "game/run/OptionalRefs.h"

namespace game {

void TouchControlsReveal::Describe(engine::TypeBuilder<TouchControlsReveal>& type) {
    type.Field("buttons", &TouchControlsReveal::buttons).Field("keyLegend", &TouchControlsReveal::keyLegend);
}

bool TouchControlsReveal::ButtonsShown() const {
    return ButtonsShownIn(engine());
}

bool TouchControlsReveal::ButtonsShownIn(engine::Engine& engine) {
    return touchSeen || engine.application().isMobilePlatform();
}

void TouchControlsReveal::Update() {
    if (touchSeen) {
        return;
    }
    for (const engine::Touch& touch : engine().input().touches()) {
        // Mouse entries carry their own finger id; skipping them keeps a desktop click from
        // revealing the buttons.
        if (touch.fingerId != engine::Input::kMouseFingerId) {
            touchSeen = true;
            Apply();
            return;
        }
    }
}

void TouchControlsReveal::Apply() {
    const bool shown = ButtonsShown();
    for (engine::GameObject* button : buttons) {
        if (!button) {
            continue;
        }
        auto* group = button->GetComponent<engine::ui::CanvasGroup>();
        if (!group) {
            group = button->AddComponent<engine::ui::CanvasGroup>();
        }
        // Hidden, not off: the first touch still presses the button it lands on.
        group->SetAlpha(shown ? 1.0f : 0.0f);
    }
    SetObjectActive(keyLegend, !shown);
}

}
