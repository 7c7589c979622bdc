#pragma once

#include "engine/crypto/Bytes.h"
#include "engine/crypto/Rijndael256.h"

#include <cstdint>
#include <span>

namespace engine {

using Rijndael256Iv = std::span<const std::uint8_t, Rijndael256::kBlockBytes>;

/// CBC with PKCS#7 padding: the result is always a whole number of blocks, one to 32 bytes longer than the input.
Bytes Rijndael256CbcEncrypt(Rijndael256::Key key, Rijndael256Iv iv, std::span<const std::uint8_t> plaintext);

enum class CbcFailure {
    None,
    /// Empty, or not a whole number of blocks.
    BadLength,
    /// The padding does not check out: a damaged ciphertext or another key, almost always.
    BadPadding,
};

struct CbcDecryption {
    CbcFailure failure = CbcFailure::None;
    /// Padding removed; empty on failure.
    Bytes plaintext;

    bool Ok() const { return failure == CbcFailure::None; }
};

CbcDecryption Rijndael256CbcDecrypt(Rijndael256::Key key, Rijndael256Iv iv, std::span<const std::uint8_t> ciphertext);

}
