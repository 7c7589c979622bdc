#pragma once

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

/// PBKDF2 with HMAC-SHA1 over the pass phrase's bytes (UTF-8 as given). length: bytes of key wanted.
/// Empty only if the library fails (out of memory, absurd arguments).
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt, int iterations,
                                    std::size_t length);

}
