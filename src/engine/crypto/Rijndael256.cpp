/*
 * Encrypts and decrypts single 32-byte blocks in place. The constructor expands the key into 15
 * round keys, which both directions share: encryption uses them from first to last, decryption
 * from last to first. The helpers treat a block as 8 columns of 4 bytes, with byte 4 * column +
 * row, and each step has an inverse that decryption applies in reverse order. The substitution
 * tables are computed at compile time from arithmetic in GF(2^8).
 */
#include "engine/crypto/Rijndael256.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace engine {
namespace {

constexpr std::size_t kColumns = Rijndael256::kBlockBytes / 4;
constexpr std::size_t kKeyWords = Rijndael256::kKeyBytes / 4;
// Row r moves left by kShift[r] columns; these offsets belong to the 8-column block.
constexpr std::array<std::size_t, 4> kShift{0, 1, 3, 4};

// Doubles a field element. When the top bit is shifted out, 0x1b folds it back in: 0x80 becomes
// 0x1b, while 0x40 simply becomes 0x80.
constexpr std::uint8_t XTime(std::uint8_t a) {
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add multiplication with XOR as the addition: for b = 3 the product is a ^ XTime(a).
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t RotateLeft(std::uint8_t value, int bits) {
    return static_cast<std::uint8_t>((value << bits) | (value >> (8 - bits)));
}

// The S-box is derived rather than typed in, so a mistyped entry cannot hide in a table.
constexpr std::array<std::uint8_t, 256> MakeSBox() {
    std::array<std::uint8_t, 256> box{};
    for (int value = 0; value < 256; ++value) {
        auto a = static_cast<std::uint8_t>(value);
        // a^254 is the multiplicative inverse in GF(2^8), and maps 0 to 0.
        std::uint8_t inverse = 1;
        // For value 1 the product stays 1, and the XOR of its rotations, 0x1f, with 0x63 gives
        // 0x7c. Value 0 turns the product to 0, which leaves 0x63.
        for (int i = 0; i < 254; ++i) {
            inverse = Multiply(inverse, a);
        }
        box[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(
            inverse ^ RotateLeft(inverse, 1) ^ RotateLeft(inverse, 2) ^ RotateLeft(inverse, 3) ^
            RotateLeft(inverse, 4) ^ 0x63);
    }
    return box;
}

// Works only because the box is a permutation, so every slot is filled exactly once: box[0] is
// 0x63, hence inverse[0x63] is 0.
constexpr std::array<std::uint8_t, 256> Invert(const std::array<std::uint8_t, 256>& box) {
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t i = 0; i < 256; ++i) {
        inverse[box[i]] = static_cast<std::uint8_t>(i);
    }
    return inverse;
}

constexpr std::array<std::uint8_t, 256> kSBox = MakeSBox();
constexpr std::array<std::uint8_t, 256> kInverseSBox = Invert(kSBox);
// Stops the build if a change to the field arithmetic breaks the derived table.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x01] == 0x7c && kSBox[0x53] == 0xed && kSBox[0xff] == 0x16);

using State = std::span<std::uint8_t, Rijndael256::kBlockBytes>;

void AddRoundKey(State state, const std::array<std::uint8_t, Rijndael256::kBlockBytes>& roundKey) {
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] ^= roundKey[i];
    }
}

void Substitute(State state, const std::array<std::uint8_t, 256>& box) {
    for (std::uint8_t& byte : state) {
        byte = box[byte];
    }
}

// Reads from a copy, because the wrapped columns would otherwise already be overwritten. For row
// 2, column 6 the source column is (6 + 3) % 8 = 1, so byte 26 takes old byte 6. Row 0 does not
// move.
void ShiftRows(State state) {
    std::array<std::uint8_t, Rijndael256::kBlockBytes> old{};
    std::copy(state.begin(), state.end(), old.begin());
    for (std::size_t row = 1; row < 4; ++row) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            state[4 * column + row] = old[4 * ((column + kShift[row]) % kColumns) + row];
        }
    }
}

// Same index pairs as ShiftRows with source and target swapped, so both must use the same offsets.
void InverseShiftRows(State state) {
    std::array<std::uint8_t, Rijndael256::kBlockBytes> old{};
    std::copy(state.begin(), state.end(), old.begin());
    for (std::size_t row = 1; row < 4; ++row) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            state[4 * ((column + kShift[row]) % kColumns) + row] = old[4 * column + row];
        }
    }
}

// Each output is 2, 3, 1, 1 times the column's bytes, starting from its own row. For c[0], a0 ^
// all leaves a1 ^ a2 ^ a3, and XTime adds 2 * a0 and 2 * a1, which makes 2 * a0 ^ 3 * a1 ^ a2 ^
// a3.
void MixColumns(State state) {
    for (std::size_t column = 0; column < kColumns; ++column) {
        std::uint8_t* c = state.data() + 4 * column;
        std::uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
        std::uint8_t all = a0 ^ a1 ^ a2 ^ a3;
        c[0] = static_cast<std::uint8_t>(a0 ^ all ^ XTime(a0 ^ a1));
        c[1] = static_cast<std::uint8_t>(a1 ^ all ^ XTime(a1 ^ a2));
        c[2] = static_cast<std::uint8_t>(a2 ^ all ^ XTime(a2 ^ a3));
        c[3] = static_cast<std::uint8_t>(a3 ^ all ^ XTime(a3 ^ a0));
    }
}

// The factors 14, 11, 13 and 9 form the inverse of the MixColumns matrix; they have no such
// shortcut here, so each product is worked out in full.
void InverseMixColumns(State state) {
    for (std::size_t column = 0; column < kColumns; ++column) {
        std::uint8_t* c = state.data() + 4 * column;
        std::uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
        c[0] = Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9);
        c[1] = Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13);
        c[2] = Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11);
        c[3] = Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14);
    }
}

}

Rijndael256::Rijndael256(Key key) {
    using Word = std::array<std::uint8_t, 4>;
    // Eight words for each of 15 round keys, 120 in total; the first eight are the key itself.
    constexpr std::size_t totalWords = kColumns * (kRounds + 1);
    std::array<Word, totalWords> words{};
    for (std::size_t i = 0; i < kKeyWords; ++i) {
        words[i] = {key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]};
    }
    std::uint8_t roundConstant = 1;
    for (std::size_t i = kKeyWords; i < totalWords; ++i) {
        Word temp = words[i - 1];
        // Every eighth word is rotated by one byte, substituted and mixed with the round constant,
        // which doubles each time: 1, 2, 4 up to 0x80, then 0x1b.
        if (i % kKeyWords == 0) {
            temp = {static_cast<std::uint8_t>(kSBox[temp[1]] ^ roundConstant), kSBox[temp[2]], kSBox[temp[3]],
                    kSBox[temp[0]]};
            roundConstant = XTime(roundConstant);
        } else if (i % kKeyWords == 4) {
            // The extra substitution of keys longer than six words.
            temp = {kSBox[temp[0]], kSBox[temp[1]], kSBox[temp[2]], kSBox[temp[3]]};
        }
        for (std::size_t b = 0; b < 4; ++b) {
            words[i][b] = words[i - kKeyWords][b] ^ temp[b];
        }
    }
    for (std::size_t round = 0; round <= kRounds; ++round) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            for (std::size_t b = 0; b < 4; ++b) {
                m_roundKeys[round][4 * column + b] = words[kColumns * round + column][b];
            }
        }
    }
    // The expanded words reveal the key. OPENSSL_cleanse is used because a plain fill of a dying
    // local may be optimised away.
    OPENSSL_cleanse(words.data(), sizeof(words));
}

Rijndael256::~Rijndael256() { OPENSSL_cleanse(m_roundKeys.data(), sizeof(m_roundKeys)); }

void Rijndael256::EncryptBlock(Block block) const {
    AddRoundKey(block, m_roundKeys[0]);
    for (int round = 1; round < kRounds; ++round) {
        Substitute(block, kSBox);
        ShiftRows(block);
        MixColumns(block);
        AddRoundKey(block, m_roundKeys[static_cast<std::size_t>(round)]);
    }
    // The last round has no MixColumns, which is why it stands outside the loop.
    Substitute(block, kSBox);
    ShiftRows(block);
    AddRoundKey(block, m_roundKeys[kRounds]);
}

// Undoes EncryptBlock step by step. The round key is added before InverseMixColumns, so the
// encryption keys serve unchanged; swapping those two steps would need transformed keys.
void Rijndael256::DecryptBlock(Block block) const {
    AddRoundKey(block, m_roundKeys[kRounds]);
    for (int round = kRounds - 1; round > 0; --round) {
        InverseShiftRows(block);
        Substitute(block, kInverseSBox);
        AddRoundKey(block, m_roundKeys[static_cast<std::size_t>(round)]);
        InverseMixColumns(block);
    }
    InverseShiftRows(block);
    Substitute(block, kInverseSBox);
    AddRoundKey(block, m_roundKeys[0]);
}

}
