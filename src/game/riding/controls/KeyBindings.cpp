/*
 * Maps each riding action to up to two keys and one gamepad button, and answers whether an action
 * is held or has just gone down. Parse starts from the defaults, replaces the actions the stored
 * text describes, then checks the merged result for duplicates; ToJson writes the form Parse
 * reads. BindKey and BindPad keep that same uniqueness while the player edits, by exchanging
 * bindings between slots. The object itself saves nothing: a caller changes a copy and stores its
 * text.
 */
#include "game/riding/controls/KeyBindings.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/riding/controls/KeyNames.h"

#include <nlohmann/json.hpp>

#include <set>

namespace game {

namespace {

using engine::Key;

// Indexed by the value of RideAction, so the order must follow the enum. These words are also the
// keys of the stored JSON: an entry under a changed name would no longer be found, and that action
// would fall back to its default.
constexpr std::array<std::string_view, kRideActionCount> kNames{"accelerate", "brake", "leanBack", "leanForward",
                                                                "jump"};
constexpr std::array<std::string_view, kRideActionCount> kTitles{"THROTTLE", "BRAKE", "LEAN BACK", "LEAN FORWARD",
                                                                 "JUMP"};
// Gamepad buttons in SDL's numbering.
constexpr int kPadA = 0;
constexpr int kPadB = 1;
constexpr int kPadX = 2;

ActionBinding Binding(std::optional<Key> first, std::optional<Key> second, std::optional<int> pad) {
    ActionBinding binding;
    binding.keys = {first, second};
    binding.pad = pad;
    return binding;
}

/// One action's entry of the stored text; empty (with the reason) when it does not read.
std::optional<ActionBinding> ParseAction(const nlohmann::json& entry, std::string& reason) {
    if (!entry.is_object()) {
        reason = "not an object";
        return std::nullopt;
    }
    ActionBinding binding;
    // Both lists are optional. An entry that is present replaces the action's default as a whole,
    // so {"jump": {}} leaves Jump with no key and no button.
    if (auto keys = entry.find("keys"); keys != entry.end()) {
        if (!keys->is_array() || keys->size() > ActionBinding::kKeySlots) {
            reason = "\"keys\" is not a list of at most two key names";
            return std::nullopt;
        }
        std::size_t slot = 0;
        for (const nlohmann::json& name : *keys) {
            const auto key = name.is_string() ? KeyFromName(name.get<std::string>()) : std::nullopt;
            // Reserved keys do have names, so they must be refused here as well as in BindKey;
            // otherwise edited text could bind Escape or Backspace.
            if (!key || IsReservedKey(*key)) {
                reason = "unknown key " + name.dump();
                return std::nullopt;
            }
            // The size check above keeps this index below kKeySlots.
            binding.keys[slot++] = key;
        }
    }
    if (auto pad = entry.find("pad"); pad != entry.end()) {
        if (!pad->is_array() || pad->size() > 1) {
            reason = "\"pad\" is not a list of at most one button name";
            return std::nullopt;
        }
        // Runs at most once; an empty list leaves the button unbound.
        for (const nlohmann::json& name : *pad) {
            const auto button = name.is_string() ? PadButtonFromName(name.get<std::string>()) : std::nullopt;
            if (!button) {
                reason = "unknown gamepad button " + name.dump();
                return std::nullopt;
            }
            binding.pad = button;
        }
    }
    return binding;
}

// Keys and buttons are gathered in separate sets, as a button number may equal a key's enum value.
// Empty slots are passed over, so any number of them may occur. The same key in both slots of one
// action also counts as a duplicate.
bool BoundOnce(const std::array<ActionBinding, kRideActionCount>& actions) {
    std::set<Key> keys;
    std::set<int> pads;
    for (const ActionBinding& binding : actions) {
        for (const auto& key : binding.keys) {
            if (key && !keys.insert(*key).second) {
                return false;
            }
        }
        if (binding.pad && !pads.insert(*binding.pad).second) {
            return false;
        }
    }
    return true;
}

}

std::string_view RideActionName(RideAction action) {
    return kNames[static_cast<std::size_t>(action)];
}

std::string_view RideActionTitle(RideAction action) {
    return kTitles[static_cast<std::size_t>(action)];
}

bool IsReservedKey(Key key) {
    return key == Key::Escape || key == Key::Backspace;
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    b.m_actions[Index(RideAction::Accelerate)] = Binding(Key::UpArrow, Key::W, kPadX);
    b.m_actions[Index(RideAction::Brake)] = Binding(Key::DownArrow, Key::S, kPadB);
    b.m_actions[Index(RideAction::LeanBack)] = Binding(Key::LeftArrow, Key::A, std::nullopt);
    b.m_actions[Index(RideAction::LeanForward)] = Binding(Key::RightArrow, Key::D, std::nullopt);
    b.m_actions[Index(RideAction::Jump)] = Binding(Key::Space, std::nullopt, kPadA);
    return b;
}

KeyBindings KeyBindings::Parse(std::string_view text, std::string_view source) {
    KeyBindings bindings = Defaults();
    const std::string where = std::string(source) + ": \"KeyBindings\" ";
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // tested next.
    nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_discarded() || !stored.is_object()) {
        engine::Log::Warning(where + "is not a JSON object (" + engine::Preferences::Excerpt(text) +
                             "); the default keys are used");
        return bindings;
    }
    for (int i = 0; i < kRideActionCount; ++i) {
        const auto action = static_cast<RideAction>(i);
        auto entry = stored.find(std::string(RideActionName(action)));
        if (entry == stored.end()) {
            continue;
        }
        std::string reason;
        if (auto binding = ParseAction(*entry, reason)) {
            // Assigned only when the whole entry reads, so one bad key name also sets aside that
            // entry's good keys and button, while the other actions are unaffected.
            bindings.m_actions[Index(action)] = *binding;
        } else {
            engine::Log::Warning(where + std::string(RideActionName(action)) + ": " + reason +
                                 "; its default keys are used");
        }
    }
    // Checked after merging, because a stored key can clash with a default that was kept. If the
    // text gives only Jump the key W, Accelerate still holds W from the defaults, and the whole
    // set returns to the defaults.
    if (!BoundOnce(bindings.m_actions)) {
        engine::Log::Warning(where + "binds one key or button to two actions; the default keys are used");
        return Defaults();
    }
    return bindings;
}

std::string KeyBindings::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (int i = 0; i < kRideActionCount; ++i) {
        const ActionBinding& binding = m_actions[static_cast<std::size_t>(i)];
        nlohmann::json keys = nlohmann::json::array();
        // Empty slots are not written, so the list holds just the bound keys in slot order and may
        // be empty.
        for (const auto& key : binding.keys) {
            if (key) {
                keys.push_back(std::string(KeyName(*key)));
            }
        }
        nlohmann::json pad = nlohmann::json::array();
        if (binding.pad) {
            pad.push_back(std::string(PadButtonName(*binding.pad)));
        }
        // Every action is written, even with empty lists; that is how an action the player cleared
        // stays cleared instead of getting its default back in Parse.
        out[std::string(RideActionName(static_cast<RideAction>(i)))] = {{"keys", keys}, {"pad", pad}};
    }
    return out.dump();
}

bool KeyBindings::Held(const engine::Input& input, RideAction action) const {
    return KeyHeld(input, action) || PadHeld(input, action);
}

bool KeyBindings::KeyHeld(const engine::Input& input, RideAction action) const {
    for (const auto& key : Of(action).keys) {
        if (key && input.GetKey(*key)) {
            return true;
        }
    }
    return false;
}

bool KeyBindings::PadHeld(const engine::Input& input, RideAction action) const {
    const auto& pad = Of(action).pad;
    // The button is tested for presence first, so an action without one, such as LeanBack by
    // default, reads as not held.
    return pad && input.GetGamepadButton(*pad);
}

bool KeyBindings::PadWentDown(const engine::Input& input, RideAction action) const {
    const auto& pad = Of(action).pad;
    return pad && input.GetGamepadButtonDown(*pad);
}

float KeyBindings::Axis(const engine::Input& input, RideAction negative, RideAction positive, int stickAxis) const {
    // Opposite actions held together give 1 - 1 = 0, and the stick then decides just as when
    // neither is held. Any other press gives a full -1 or 1 and overrides the stick.
    const float keys = (Held(input, positive) ? 1.0f : 0.0f) - (Held(input, negative) ? 1.0f : 0.0f);
    return keys != 0.0f ? keys : input.GetStickRaw(stickAxis);
}

bool KeyBindings::WentDown(const engine::Input& input, RideAction action) const {
    for (const auto& key : Of(action).keys) {
        if (key && input.GetKeyDown(*key)) {
            return true;
        }
    }
    return PadWentDown(input, action);
}

// Finds the slot that already holds the key, gives it this slot's old content, then writes the key
// here, so a set without duplicates stays without them. A bad slot or a reserved key changes
// nothing and returns empty, as does a key that was free.
std::optional<KeyBindings::Moved> KeyBindings::BindKey(RideAction action, int slot, Key key) {
    if (slot < 0 || slot >= ActionBinding::kKeySlots || IsReservedKey(key)) {
        return std::nullopt;
    }
    auto& target = m_actions[Index(action)].keys[static_cast<std::size_t>(slot)];
    const std::optional<Key> previous = target;
    std::optional<Moved> moved;
    for (int i = 0; i < kRideActionCount; ++i) {
        for (auto& other : m_actions[static_cast<std::size_t>(i)].keys) {
            // Slots are told apart by address, so binding a key where it already sits reports no
            // move. An empty slot never equals a key.
            if (&other != &target && other == key) {
                other = previous;
                moved = Moved{static_cast<RideAction>(i), previous, std::nullopt};
            }
        }
    }
    target = key;
    return moved;
}

// The same exchange as BindKey with one slot per action: with the defaults, giving Jump button 2
// leaves Accelerate with button 0. The number is not checked here, so callers pass one that
// PadButtonName knows, or its stored name would be empty.
std::optional<KeyBindings::Moved> KeyBindings::BindPad(RideAction action, int button) {
    auto& target = m_actions[Index(action)].pad;
    const std::optional<int> previous = target;
    std::optional<Moved> moved;
    for (int i = 0; i < kRideActionCount; ++i) {
        auto& other = m_actions[static_cast<std::size_t>(i)].pad;
        if (&other != &target && other == button) {
            other = previous;
            moved = Moved{static_cast<RideAction>(i), std::nullopt, previous};
        }
    }
    target = button;
    return moved;
}

// The key becomes free and no other slot takes it over; a slot out of range is ignored.
void KeyBindings::ClearKey(RideAction action, int slot) {
    if (slot >= 0 && slot < ActionBinding::kKeySlots) {
        m_actions[Index(action)].keys[static_cast<std::size_t>(slot)].reset();
    }
}

void KeyBindings::ClearPad(RideAction action) {
    m_actions[Index(action)].pad.reset();
}

}
