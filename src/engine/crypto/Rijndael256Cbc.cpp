/*
 * Chains the block cipher over data of any length. Encryption pads first, then XORs each block
 * with the previous ciphertext block, or the IV for the first, before enciphering it. Decryption
 * reverses this and checks the padding last, reporting a failure kind instead of partial
 * plaintext.
 */
#include "engine/crypto/Rijndael256Cbc.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockBytes;

std::span<std::uint8_t, kBlock> BlockAt(Bytes& bytes, std::size_t offset) {
    return std::span<std::uint8_t, kBlock>(bytes.data() + offset, kBlock);
}

}

Bytes Rijndael256CbcEncrypt(Rijndael256::Key key, Rijndael256Iv iv, std::span<const std::uint8_t> plaintext) {
    const Rijndael256 cipher(key);
    // Never zero: 40 bytes get 24 more, and an exact 32 get a full extra block, so the last byte
    // always tells how much to remove.
    auto padding = static_cast<std::uint8_t>(kBlock - plaintext.size() % kBlock);
    Bytes data(plaintext.begin(), plaintext.end());
    data.insert(data.end(), padding, padding);

    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < data.size(); offset += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            data[offset + i] ^= previous[i];
        }
        cipher.EncryptBlock(BlockAt(data, offset));
        previous = data.data() + offset;
    }
    return data;
}

CbcDecryption Rijndael256CbcDecrypt(Rijndael256::Key key, Rijndael256Iv iv, std::span<const std::uint8_t> ciphertext) {
    if (ciphertext.empty() || ciphertext.size() % kBlock != 0) {
        return {CbcFailure::BadLength, {}};
    }
    const Rijndael256 cipher(key);
    Bytes data(ciphertext.begin(), ciphertext.end());
    for (std::size_t offset = 0; offset < data.size(); offset += kBlock) {
        cipher.DecryptBlock(BlockAt(data, offset));
        // Taken from the input, because the preceding block in data has already been turned into
        // plaintext.
        const std::uint8_t* previous = offset == 0 ? iv.data() : ciphertext.data() + offset - kBlock;
        for (std::size_t i = 0; i < kBlock; ++i) {
            data[offset + i] ^= previous[i];
        }
    }

    std::uint8_t padding = data.back();
    // The range test comes first so that stepping back by padding stays inside the data, which
    // holds at least one block.
    bool padded = padding >= 1 && padding <= kBlock &&
                  std::all_of(data.end() - padding, data.end(), [padding](std::uint8_t b) { return b == padding; });
    if (!padded) {
        return {CbcFailure::BadPadding, {}};
    }
    data.resize(data.size() - padding);
    return {CbcFailure::None, std::move(data)};
}

}
