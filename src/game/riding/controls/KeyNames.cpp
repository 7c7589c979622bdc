/*
 * Translates keys and gamepad buttons between the engine's numbers, the names kept in stored
 * bindings and the labels shown to the player. Two constant tables hold all of it: going from a
 * number to text is a direct index with a range check, and going from a name to a number is a
 * search through the table. The position of a row is therefore its meaning, and rows must stay in
 * the order of the numbering they follow.
 */
#include "game/riding/controls/KeyNames.h"

#include <array>

namespace game {

namespace {

using engine::Key;

// The name is what stored bindings contain, so changing it makes older text unreadable for that
// key; the label is only for display and may change freely.
struct KeyEntry {
    Key key;
    std::string_view name;
    std::string_view label;
};

// Every key the input layer knows, in the enum's order; a key without a label of its own shows its name.
constexpr std::array<KeyEntry, static_cast<std::size_t>(Key::Count)> kKeys{{
    {Key::A, "A", ""}, {Key::B, "B", ""}, {Key::C, "C", ""}, {Key::D, "D", ""}, {Key::E, "E", ""},
    {Key::F, "F", ""}, {Key::G, "G", ""}, {Key::H, "H", ""}, {Key::I, "I", ""}, {Key::J, "J", ""},
    {Key::K, "K", ""}, {Key::L, "L", ""}, {Key::M, "M", ""}, {Key::N, "N", ""}, {Key::O, "O", ""},
    {Key::P, "P", ""}, {Key::Q, "Q", ""}, {Key::R, "R", ""}, {Key::S, "S", ""}, {Key::T, "T", ""},
    {Key::U, "U", ""}, {Key::V, "V", ""}, {Key::W, "W", ""}, {Key::X, "X", ""}, {Key::Y, "Y", ""},
    {Key::Z, "Z", ""},
    {Key::Alpha0, "Alpha0", "0"}, {Key::Alpha1, "Alpha1", "1"}, {Key::Alpha2, "Alpha2", "2"},
    {Key::Alpha3, "Alpha3", "3"}, {Key::Alpha4, "Alpha4", "4"}, {Key::Alpha5, "Alpha5", "5"},
    {Key::Alpha6, "Alpha6", "6"}, {Key::Alpha7, "Alpha7", "7"}, {Key::Alpha8, "Alpha8", "8"},
    {Key::Alpha9, "Alpha9", "9"},
    {Key::LeftArrow, "LeftArrow", "\u2190"}, {Key::RightArrow, "RightArrow", "\u2192"},
    {Key::UpArrow, "UpArrow", "\u2191"}, {Key::DownArrow, "DownArrow", "\u2193"},
    {Key::Space, "Space", "SPACE"}, {Key::Return, "Return", "ENTER"}, {Key::Escape, "Escape", "ESC"},
    {Key::Backspace, "Backspace", "BKSP"}, {Key::Tab, "Tab", "TAB"}, {Key::LeftShift, "LeftShift", "L-SHIFT"},
    {Key::RightShift, "RightShift", "R-SHIFT"}, {Key::LeftControl, "LeftControl", "L-CTRL"},
    {Key::RightControl, "RightControl", "R-CTRL"},
    {Key::F1, "F1", ""}, {Key::F2, "F2", ""}, {Key::F3, "F3", ""}, {Key::F4, "F4", ""}, {Key::F5, "F5", ""},
    {Key::F6, "F6", ""}, {Key::F7, "F7", ""}, {Key::F8, "F8", ""}, {Key::F9, "F9", ""}, {Key::F10, "F10", ""},
    {Key::F11, "F11", ""}, {Key::F12, "F12", ""},
}};

// Carries no number of its own: the row's position is the button number, so LB in the tenth row is
// button 9. No compile-time check guards this order, unlike that of the keys.
struct PadEntry {
    std::string_view name;
    std::string_view label;
};

// SDL_GameControllerButton order.
constexpr std::array<PadEntry, 15> kPad{{
    {"A", "A"}, {"B", "B"}, {"X", "X"}, {"Y", "Y"}, {"Back", "BACK"}, {"Guide", "HOME"}, {"Start", "START"},
    {"LeftStick", "L3"}, {"RightStick", "R3"}, {"LB", "LB"}, {"RB", "RB"}, {"DpadUp", "\u25b2"},
    {"DpadDown", "\u25bc"}, {"DpadLeft", "\u25c0"}, {"DpadRight", "\u25b6"},
}};

// Also catches a missing row: the array's size is fixed by Key::Count, so the leftover element
// would be zero-filled and its key would not match its index.
constexpr bool KeysInEnumOrder() {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (static_cast<std::size_t>(kKeys[i].key) != i) {
            return false;
        }
    }
    return true;
}
// KeyName and KeyLabel index the table by the enum value, so a row out of place would give one key
// the name of another; this stops the build instead.
static_assert(KeysInEnumOrder(), "the key table follows engine::Key");

}

std::string_view KeyName(engine::Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value turns into a huge index in the cast, so this one comparison covers both
    // ends of the range.
    return index < kKeys.size() ? kKeys[index].name : std::string_view();
}

// The match is exact and case-sensitive: "W" is found, "w" is not. Escape and Backspace are found
// like other keys; refusing them is left to the caller.
std::optional<engine::Key> KeyFromName(std::string_view name) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.name == name) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::string KeyLabel(engine::Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= kKeys.size()) {
        return "?";
    }
    // Alpha1 has its own label and shows as 1, while F5 has none and shows its name.
    return std::string(kKeys[index].label.empty() ? kKeys[index].name : kKeys[index].label);
}

std::string_view PadButtonName(int button) {
    // The number is signed, so the lower bound is tested before the cast to an index.
    return button >= 0 && button < static_cast<int>(kPad.size()) ? kPad[static_cast<std::size_t>(button)].name
                                                                  : std::string_view();
}

// Returns the row's position, so "X" gives 2, the number the input layer is asked about.
std::optional<int> PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPad.size(); ++i) {
        if (kPad[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// An unknown number gives a question mark rather than an empty string, so the player still sees
// that something is there.
std::string PadButtonLabel(int button) {
    return button >= 0 && button < static_cast<int>(kPad.size())
               ? std::string(kPad[static_cast<std::size_t>(button)].label)
               : std::string("?");
}

}
