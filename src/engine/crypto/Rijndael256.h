#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

/// Rijndael with a 256-bit block and a 256-bit key (14 rounds). This is not AES: AES fixes the block at 128 bits.
/// One block at a time, in place; modes of operation live beside it (Rijndael256Cbc.h).
class Rijndael256 {
public:
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr int kRounds = 14;

    using Block = std::span<std::uint8_t, kBlockBytes>;
    using Key = std::span<const std::uint8_t, kKeyBytes>;

    explicit Rijndael256(Key key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = default;
    Rijndael256& operator=(const Rijndael256&) = default;

    void EncryptBlock(Block block) const;
    void DecryptBlock(Block block) const;

private:
    // Round key r, byte 4 * column + row, the same layout as a block.
    std::array<std::array<std::uint8_t, kBlockBytes>, kRounds + 1> m_roundKeys{};
};

}
