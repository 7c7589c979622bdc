#pragma once

#include "engine/core/Input.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// What a key or gamepad button does on the bike.
enum class RideAction { Accelerate, Brake, LeanBack, LeanForward, Jump };
inline constexpr int kRideActionCount = 5;

/// The stored name of an action ("accelerate", "leanBack", ...).
std::string_view RideActionName(RideAction action);
/// The action as the controls panel names it ("THROTTLE", "LEAN BACK", ...).
std::string_view RideActionTitle(RideAction action);

/// The keys and gamepad button of one action; an empty slot binds nothing.
struct ActionBinding {
    static constexpr int kKeySlots = 2;
    std::array<std::optional<engine::Key>, kKeySlots> keys{};
    std::optional<int> pad;
    friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

/// Which keyboard keys and gamepad buttons ride the bike. A key or button belongs to one action at most;
/// the left stick always steers and throttles besides whatever is bound. Stored in the preference
/// "KeyBindings" as JSON: {"accelerate": {"keys": ["UpArrow", "W"], "pad": ["X"]}, ...}; an action the text
/// leaves out keeps its default.
class KeyBindings {
public:
    /// Arrows and WASD, Space to jump; the gamepad's X throttles, B brakes and A jumps.
    static KeyBindings Defaults();
    /// The bindings of a stored text. Garbage, a name no key or button has, or a key bound twice: a log line
    /// naming `source` and the defaults (for the one action, or for all when the text as a whole is bad).
    static KeyBindings Parse(std::string_view text, std::string_view source);
    std::string ToJson() const;

    const ActionBinding& Of(RideAction action) const { return m_actions[Index(action)]; }

    /// Any key of the action held, or its gamepad button.
    bool Held(const engine::Input& input, RideAction action) const;
    bool KeyHeld(const engine::Input& input, RideAction action) const;
    bool PadHeld(const engine::Input& input, RideAction action) const;
    bool PadWentDown(const engine::Input& input, RideAction action) const;
    /// -1, 0 or 1 from the keys and buttons of two actions, as the input's own axes: the stick's
    /// `stickAxis` when neither is held.
    float Axis(const engine::Input& input, RideAction negative, RideAction positive, int stickAxis) const;
    /// A key or button of the action went down this frame.
    bool WentDown(const engine::Input& input, RideAction action) const;

    /// Where a binding sat before it moved to make room.
    struct Moved {
        RideAction action;
        /// What that slot holds now: the slot's previous key, which the move handed over (may be empty).
        std::optional<engine::Key> key;
        std::optional<int> pad;
    };
    /// Puts `key` in a slot of `action`. Held by another slot already, that slot takes this slot's old key
    /// in exchange, so no action loses its last key without the player asking.
    std::optional<Moved> BindKey(RideAction action, int slot, engine::Key key);
    std::optional<Moved> BindPad(RideAction action, int button);
    void ClearKey(RideAction action, int slot);
    void ClearPad(RideAction action);

    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;

private:
    static std::size_t Index(RideAction action) { return static_cast<std::size_t>(action); }
    std::array<ActionBinding, kRideActionCount> m_actions{};
};

/// Keys the controls panel keeps for itself while it waits for a key: Escape cancels, Backspace clears.
bool IsReservedKey(engine::Key key);

}
