/*
 * Builds the encrypted save text from its steps so that tests can compare the codec's result with
 * it, and supplies the fixed inputs they share. Data runs one way: JSON becomes Base64, is padded
 * and chained through the block cipher behind a salt and IV header, then becomes Base64 again.
 * ReferenceEncrypt, ReferenceEncryptInner and ReferenceEncryptInnerRaw each enter that chain one
 * layer further in, so a test can alter the text between layers.
 */
#include "ReferenceSaveFile.h"

#include "TempDir.h"
#include "engine/crypto/Rijndael256.h"

#include <fstream>
#include <iterator>
#include <openssl/evp.h>
#include <span>
#include <stdexcept>

namespace state_test {

engine::Bytes FixtureSalt() {
    engine::Bytes salt(32);
    for (std::size_t i = 0; i < salt.size(); ++i) {
        salt[i] = static_cast<std::uint8_t>(i);
    }
    return salt;
}

engine::Bytes FixtureIv() {
    engine::Bytes iv(32);
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    return iv;
}

std::string OpenSslBase64(const engine::Bytes& bytes) {
    // Every started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a closing
    // NUL, hence the extra 1. For 32 bytes that is 44 + 1 = 45; the returned count leaves out the
    // NUL, so the resize below drops it.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

engine::Bytes ReferenceEncryptInnerRaw(std::string_view innerText, std::string_view passphrase,
                                       const engine::Bytes& salt, const engine::Bytes& iv) {
    engine::Bytes key(32);
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                               static_cast<int>(salt.size()), 1000, static_cast<int>(key.size()),
                               key.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    engine::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));

    engine::Bytes plain(innerText.begin(), innerText.end());
    // The pad is 1 to 32 bytes, never 0: text that already fills its blocks gains a whole block. A
    // 44-character text gets 20 bytes of value 20 and becomes 64 bytes.
    std::size_t pad = 32 - plain.size() % 32;
    plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));

    engine::Bytes out = salt;
    out.insert(out.end(), iv.begin(), iv.end());
    engine::Bytes chain = iv;
    for (std::size_t offset = 0; offset < plain.size(); offset += 32) {
        std::uint8_t block[32];
        for (std::size_t i = 0; i < 32; ++i) {
            block[i] = plain[offset + i] ^ chain[i];
        }
        cipher.EncryptBlock(std::span<std::uint8_t, 32>(block, 32));
        // The next block is mixed with this ciphertext, so blocks must be encrypted in order.
        chain.assign(block, block + 32);
        out.insert(out.end(), block, block + 32);
    }
    return out;
}

std::string ReferenceEncryptInner(std::string_view innerText, std::string_view passphrase,
                                  const engine::Bytes& salt, const engine::Bytes& iv) {
    return OpenSslBase64(ReferenceEncryptInnerRaw(innerText, passphrase, salt, iv));
}

std::string ReferenceEncrypt(std::string_view json, std::string_view passphrase, const engine::Bytes& salt,
                             const engine::Bytes& iv) {
    return ReferenceEncryptInner(OpenSslBase64(engine::Bytes(json.begin(), json.end())), passphrase, salt,
                                 iv);
}

game::SaveData ReferenceRecord() {
    using namespace std::chrono_literals;
    game::SaveData data;
    data.TotalStars = 12345;
    data.TotalHeart = 3;
    data.isGhostRiderUnlock = true;
    data.isVespaUnLock = true;
    data.isTutorialComplete = true;
    data.levels[0] = game::Level(true, true, 65250ms, 1350, 3, true, false, false, false, 4);
    // 42.03125 seconds needs digits below the millisecond, which the written time must keep.
    data.levels[1] = game::Level(true, true, 42031250us, 1100, 2, true, true, false, false, 4);
    data.levels[2].unlocked = true;
    return data;
}

std::string SavesFixture(const char* name) {
    return (testing_support::TestDataDir() / "saves" / name).string();
}

std::string ReadFileText(const std::string& path) {
    // Binary mode leaves line ends alone, as callers compare whole files byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace state_test
