/*
 * Converts between bytes and hexadecimal text so that tests can state binary data readably.
 * FromHex refuses malformed text as a whole, while ToHex writes lower case only.
 */
#include "HexText.h"

namespace engine::test {
namespace {

// Returns 0 to 15, or -1 for any other character, which FromHex takes as its sign to give up.
int Nibble(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}

std::optional<Bytes> FromHex(std::string_view hex) {
    // Two digits make a byte, so an odd count can't be valid. An empty text passes and gives an
    // empty list, not a missing value.
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = Nibble(hex[i]);
        int low = Nibble(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "3d" this is 3 * 16 + 13 = 61.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string ToHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

}
