#pragma once

#include "engine/core/Input.h"

#include <optional>

namespace engine::platform {

/// The engine key of an SDL scancode, if the game has one.
std::optional<Key> KeyFromScancode(int scancode);

}
