#pragma once

#include "engine/core/Input.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The stored name of a keyboard key ("UpArrow", "W", "Space"), as the key bindings keep it.
std::string_view KeyName(engine::Key key);
/// The key of a stored name; empty for a name no key has.
std::optional<engine::Key> KeyFromName(std::string_view name);
/// The key as the player reads it on the screen and on the keycap ("↑", "W", "SPACE").
std::string KeyLabel(engine::Key key);

/// Gamepad buttons in the SDL game controller numbering, by stored name ("A", "B", "X", "Y", "LB", ...).
std::string_view PadButtonName(int button);
/// The button of a stored name; empty for a name no button has.
std::optional<int> PadButtonFromName(std::string_view name);
/// The button as the player reads it: the face letter or the shoulder's short name.
std::string PadButtonLabel(int button);

}
