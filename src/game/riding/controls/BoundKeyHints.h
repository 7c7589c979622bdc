#pragma once

#include "engine/core/Engine.h"
#include "game/riding/controls/ControlOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

/// One keycap or gamepad face of a key hint: shows what is bound to a slot of an action, and hides when
/// nothing is.
class KeyCapSlot : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<KeyCapSlot>& type);

    /// The stored name of the action ("accelerate", "leanBack", ...).
    std::string action;
    /// 0 or 1: a key slot; 2: the gamepad's.
    int slot = 0;
};

/// Beside the tutorial's prompts: keeps each hint's keycaps showing the keys and buttons the player has
/// bound, laid out left to right without gaps.
class BoundKeyHints : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BoundKeyHints>& type);

    /// Each a row of caps (children with `KeyCapSlot`) and of fixed faces, laid out from x = 0.
    std::vector<engine::Ref<engine::GameObject>> hints;
    /// Gamepad face colours by label; any other label takes `padOtherColor`.
    std::vector<std::string> padLetters;
    std::vector<engine::Color> padColors;
    engine::Color padOtherColor{0.3f, 0.33f, 0.4f, 1.0f};
    /// Canvas units between two caps.
    float gap = 14.0f;

protected:
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
    void LayOut(engine::GameObject& hint, const KeyBindings& bindings);
    ControlOptionsReader m_options{"BoundKeyHints"};
    /// The bindings the caps show now.
    std::optional<KeyBindings> m_shown;
};

}
