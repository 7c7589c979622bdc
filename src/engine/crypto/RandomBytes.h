#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <optional>

namespace engine {

/// count bytes from the system's cryptographically strong generator; empty if it cannot deliver them
/// (never weaker bytes instead).
std::optional<Bytes> RandomBytes(std::size_t count);

}
