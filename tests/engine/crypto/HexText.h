#pragma once

#include "engine/crypto/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::test {

/// Either case; empty for odd lengths or other characters.
std::optional<Bytes> FromHex(std::string_view hex);
std::string ToHex(const Bytes& bytes);
Bytes BytesOf(std::string_view text);

}
