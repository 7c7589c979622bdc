/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, one chunk at a time.
 * Chunk sizes are whole groups, so padding can only appear in the last chunk and the pieces join
 * without a seam. Decoding checks length, padding and alphabet itself before the library sees the
 * text.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace engine {
namespace {

// OpenSSL takes int lengths; large inputs go through in whole groups.
constexpr std::size_t kEncodeChunkBytes = 3 * 1024 * 1024;
// A multiple of 4, so no group of characters is split between two calls.
constexpr std::size_t kDecodeChunkChars = 4 * 1024 * 1024;

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Each started group of 3 bytes becomes 4 characters: 5 bytes give (5 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::string chunkText;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kEncodeChunkBytes) {
        std::size_t count = std::min(kEncodeChunkBytes, bytes.size() - offset);
        // The extra character is room for the terminating NUL that EVP_EncodeBlock writes; its
        // return value leaves the NUL out, so the append does too.
        chunkText.resize((count + 2) / 3 * 4 + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunkText.data()), bytes.data() + offset,
                                      static_cast<int>(count));
        text.append(chunkText.data(), static_cast<std::size_t>(written));
    }
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // Counts up to 3 so that too much padding can be told from the valid 0, 1 or 2: "====" stops
    // at 3 and is rejected.
    while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (padding > 2) {
        return std::nullopt;
    }
    std::string_view body = text.substr(0, text.size() - padding);
    // With the trailing padding cut off, an "=" further in fails here like any other foreign
    // character.
    if (!std::all_of(body.begin(), body.end(), IsAlphabet)) {
        return std::nullopt;
    }

    // EVP_DecodeBlock decodes "=" as zero bits and counts those bytes; they are dropped below.
    Bytes bytes(text.size() / 4 * 3);
    std::size_t decoded = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += kDecodeChunkChars) {
        std::size_t count = std::min(kDecodeChunkChars, text.size() - offset);
        int written = EVP_DecodeBlock(bytes.data() + decoded, reinterpret_cast<const unsigned char*>(text.data() + offset),
                                      static_cast<int>(count));
        if (written < 0) {
            return std::nullopt;
        }
        decoded += static_cast<std::size_t>(written);
    }
    // "TQ==" decodes to 3 bytes with padding 2, which leaves 1. Empty text passes every check and
    // gives an empty result, not a failure.
    bytes.resize(decoded - padding);
    return bytes;
}

}
