#pragma once

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Standard alphabet, padded with "=", no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

/// Strict: the length must be a multiple of 4, only the standard alphabet, "=" only as the last one or two
/// characters, no white space. Empty when the text is not such Base64.
std::optional<Bytes> Base64Decode(std::string_view text);

}
