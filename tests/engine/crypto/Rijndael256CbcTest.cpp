/*
 * Tests CBC encryption and decryption over a 32-byte block cipher, with padding that is added to
 * every message. The fixture holds one fixed key and IV, so each test can rebuild the same inputs.
 * Results are checked by round trips, by chaining blocks by hand with the bare block cipher, and
 * by feeding hand-made padding blocks to the decryption.
 */
#include "engine/crypto/Rijndael256Cbc.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockBytes;

class Rijndael256CbcTest : public ::testing::Test {
protected:
    Rijndael256CbcTest() {
        for (std::size_t i = 0; i < kBlock; ++i) {
            m_key[i] = static_cast<std::uint8_t>(i * 7 + 1);
            m_iv[i] = static_cast<std::uint8_t>(0xf0 - i);
        }
    }

    Rijndael256::Key Key() const { return Rijndael256::Key(m_key); }
    Rijndael256Iv Iv() const { return Rijndael256Iv(m_iv); }

    // One block that decrypts, under this key and IV, to the given last plaintext block.
    Bytes CiphertextOf(Bytes plainBlock) const {
        // Decryption computes D(C) xor IV for the first block, so encrypting plain xor IV gives
        // back exactly plainBlock. No padding is added here, which lets a test craft padding that
        // Rijndael256CbcEncrypt would not write.
        for (std::size_t i = 0; i < kBlock; ++i) {
            plainBlock[i] ^= m_iv[i];
        }
        Rijndael256(Key()).EncryptBlock(Rijndael256::Block(plainBlock.data(), kBlock));
        return plainBlock;
    }

    std::array<std::uint8_t, kBlock> m_key{};
    std::array<std::uint8_t, kBlock> m_iv{};
};

Bytes Counting(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 3);
    }
    return bytes;
}

TEST_F(Rijndael256CbcTest, RoundTripsEveryLengthAroundTheBlockSize) {
    for (std::size_t length : {0u, 1u, 2u, 31u, 32u, 33u, 63u, 64u, 65u, 95u, 1000u}) {
        Bytes plaintext = Counting(length);
        Bytes ciphertext = Rijndael256CbcEncrypt(Key(), Iv(), plaintext);
        // Padding is added even to whole blocks: 31 bytes give 32, 32 give 64, and 1000 give (31 +
        // 1) * 32 = 1024.
        EXPECT_EQ(ciphertext.size(), (length / kBlock + 1) * kBlock) << length;
        CbcDecryption decryption = Rijndael256CbcDecrypt(Key(), Iv(), ciphertext);
        EXPECT_TRUE(decryption.Ok()) << length;
        EXPECT_EQ(decryption.plaintext, plaintext) << length;
    }
}

TEST_F(Rijndael256CbcTest, ChainsEachBlockToThePreviousCiphertext) {
    // Three equal plaintext blocks, then a full padding block: chaining must make every cipher block differ,
    // and each must be E(plain XOR previous cipher block).
    Bytes plaintext(3 * kBlock, 0x41);
    Bytes ciphertext = Rijndael256CbcEncrypt(Key(), Iv(), plaintext);
    ASSERT_EQ(ciphertext.size(), 4 * kBlock);
    const Rijndael256 cipher(Key());
    Bytes previous(m_iv.begin(), m_iv.end());
    for (std::size_t block = 0; block < 4; ++block) {
        Bytes expected(kBlock, block < 3 ? 0x41 : static_cast<std::uint8_t>(kBlock));
        for (std::size_t i = 0; i < kBlock; ++i) {
            expected[i] ^= previous[i];
        }
        cipher.EncryptBlock(Rijndael256::Block(expected.data(), kBlock));
        Bytes actual(ciphertext.begin() + static_cast<std::ptrdiff_t>(block * kBlock),
                     ciphertext.begin() + static_cast<std::ptrdiff_t>((block + 1) * kBlock));
        EXPECT_EQ(actual, expected) << "block " << block;
        // Chaining on from the actual block, not the expected one, keeps one wrong block from
        // failing those after it.
        previous = actual;
    }
}

TEST_F(Rijndael256CbcTest, RejectsCiphertextsThatAreNotWholeBlocks) {
    Bytes valid = Rijndael256CbcEncrypt(Key(), Iv(), Counting(40));
    // Counting(40) encrypts to 64 bytes, so each cut stays in range. 32 is left out because it is
    // a whole block and would pass the length check.
    for (std::size_t length : {0u, 1u, 31u, 33u, 63u}) {
        Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Rijndael256CbcDecrypt(Key(), Iv(), cut).failure, CbcFailure::BadLength) << length;
    }
}

TEST_F(Rijndael256CbcTest, RejectsBadPaddingAndAcceptsAFullPaddingBlock) {
    struct Case {
        const char* name;
        Bytes lastBlock;
        CbcFailure failure;
    };
    Bytes zeroPad(kBlock, 0x11);
    zeroPad.back() = 0x00;
    // 0x21 is 33, one more than a block can hold.
    Bytes tooLong(kBlock, 0x21);
    Bytes mixed(kBlock, 0x11);
    mixed[kBlock - 2] = 0x01;
    // The last byte claims two padding bytes, but the one before it is 0x01; a check of the last
    // byte alone would accept this block.
    mixed[kBlock - 1] = 0x02;
    Bytes full(kBlock, static_cast<std::uint8_t>(kBlock));
    Bytes almostFull(kBlock, static_cast<std::uint8_t>(kBlock));
    // The wrong byte is the one farthest from the end, so the check has to reach all 32 bytes.
    almostFull[0] = 0x1f;
    const Case cases[] = {
        {"zero padding byte", zeroPad, CbcFailure::BadPadding},
        {"padding longer than a block", tooLong, CbcFailure::BadPadding},
        {"padding bytes disagree", mixed, CbcFailure::BadPadding},
        {"one wrong byte in a full padding block", almostFull, CbcFailure::BadPadding},
        {"a full padding block", full, CbcFailure::None},
    };
    for (const Case& c : cases) {
        CbcDecryption decryption = Rijndael256CbcDecrypt(Key(), Iv(), CiphertextOf(c.lastBlock));
        EXPECT_EQ(decryption.failure, c.failure) << c.name;
        // A full padding block strips down to nothing, and a refused one must not hand out any
        // decrypted bytes.
        EXPECT_TRUE(decryption.plaintext.empty()) << c.name;
    }
}

TEST_F(Rijndael256CbcTest, AnotherKeyOrIvDoesNotGiveThePlaintextBack) {
    Bytes plaintext = Counting(100);
    Bytes ciphertext = Rijndael256CbcEncrypt(Key(), Iv(), plaintext);
    std::array<std::uint8_t, kBlock> otherKey = m_key;
    otherKey[0] ^= 1;
    CbcDecryption wrongKey = Rijndael256CbcDecrypt(Rijndael256::Key(otherKey), Iv(), ciphertext);
    // The failure code is not compared: a wrong key can by chance leave bytes that look like valid
    // padding.
    EXPECT_NE(wrongKey.plaintext, plaintext);

    std::array<std::uint8_t, kBlock> otherIv = m_iv;
    otherIv[5] ^= 0x80;
    EXPECT_NE(Rijndael256CbcEncrypt(Key(), Rijndael256Iv(otherIv), plaintext), ciphertext);
}

}
}
