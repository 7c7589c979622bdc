/*
 * Wraps the save JSON into the text stored on disk and unwraps it again. Encoding runs JSON,
 * Base64, Rijndael-256 in CBC mode, then salt, IV and ciphertext joined and put through Base64
 * once more. Decoding walks the same steps backwards and stops at the first that fails, with a
 * fault and a reason. Salt and IV travel unencrypted in front, so the pass phrase is all a reader
 * must supply. The JSON that comes out is not parsed here; that is ReadSaveDataJson's part.
 */
#include "game/state/SaveFileCodec.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/crypto/Rijndael256Cbc.h"
#include "game/state/SaveDataJson.h"

#include <algorithm>

namespace game {
namespace {

// The fixed-size spans below are built from the format's sizes and handed to the cipher, so the
// two sets of constants must agree.
static_assert(SaveFileFormat::kIvBytes == engine::Rijndael256::kBlockBytes);
static_assert(SaveFileFormat::kKeyBytes == engine::Rijndael256::kKeyBytes);

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view Trim(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

SaveTextDecoding Fail(SaveFileFault fault, std::string reason) {
    SaveTextDecoding result;
    result.fault = fault;
    result.reason = std::move(reason);
    return result;
}

} // namespace

// Fully determined by its arguments: the same salt and IV give the same text. A failed key
// derivation is the only case that returns nullopt.
std::optional<std::string> EncodeSaveText(std::string_view json, std::string_view passphrase,
                                          std::span<const std::uint8_t, SaveFileFormat::kSaltBytes> salt,
                                          std::span<const std::uint8_t, SaveFileFormat::kIvBytes> iv) {
    auto key =
        engine::Pbkdf2HmacSha1(passphrase, salt, SaveFileFormat::kIterations, SaveFileFormat::kKeyBytes);
    if (!key) {
        return std::nullopt;
    }
    std::string inner = engine::Base64Encode(BytesOf(json));
    engine::Bytes cipher = engine::Rijndael256CbcEncrypt(
        std::span<const std::uint8_t, SaveFileFormat::kKeyBytes>(key->data(), SaveFileFormat::kKeyBytes), iv,
        BytesOf(inner));
    engine::Bytes whole;
    whole.reserve(salt.size() + iv.size() + cipher.size());
    // DecodeSaveText cuts at fixed offsets, so this order is part of the file format.
    whole.insert(whole.end(), salt.begin(), salt.end());
    whole.insert(whole.end(), iv.begin(), iv.end());
    whole.insert(whole.end(), cipher.begin(), cipher.end());
    return engine::Base64Encode(whole);
}

std::optional<std::string> EncodeSaveText(std::string_view json, std::string_view passphrase,
                                          std::string& error) {
    // One draw covers both: the first kSaltBytes become the salt, the rest the IV. Each call thus
    // derives a new key, and saving the same JSON twice gives different text.
    auto random = engine::RandomBytes(SaveFileFormat::kSaltBytes + SaveFileFormat::kIvBytes);
    if (!random) {
        error = "the strong random source gave no bytes for salt and IV";
        return std::nullopt;
    }
    auto text = EncodeSaveText(
        json, passphrase,
        std::span<const std::uint8_t, SaveFileFormat::kSaltBytes>(random->data(), SaveFileFormat::kSaltBytes),
        std::span<const std::uint8_t, SaveFileFormat::kIvBytes>(random->data() + SaveFileFormat::kSaltBytes,
                                                                SaveFileFormat::kIvBytes));
    if (!text) {
        // The overload above has just this one way to fail; another would need its own message
        // here.
        error = "the key derivation failed";
    }
    return text;
}

SaveTextDecoding DecodeSaveText(std::string_view fileText, std::string_view passphrase) {
    // The mark is recognised only at the very start, so it is removed before the white space.
    auto whole = engine::Base64Decode(Trim(SkipUtf8Bom(fileText)));
    if (!whole) {
        return Fail(SaveFileFault::NotBase64, "the file is not Base64 text");
    }
    constexpr std::size_t kHeader = SaveFileFormat::kSaltBytes + SaveFileFormat::kIvBytes;
    // Has to precede the subspan calls, which do not check that the bytes are there.
    if (whole->size() < kHeader + engine::Rijndael256::kBlockBytes) {
        return Fail(SaveFileFault::TooShort, "the file holds " + std::to_string(whole->size()) +
                                                 " bytes, fewer than salt, IV and one cipher block (" +
                                                 std::to_string(kHeader + engine::Rijndael256::kBlockBytes) +
                                                 ")");
    }
    std::span<const std::uint8_t> bytes(*whole);
    auto salt = bytes.subspan(0, SaveFileFormat::kSaltBytes);
    // Iterations and key length must match the encoder's; changing either makes existing files
    // undecodable.
    auto key =
        engine::Pbkdf2HmacSha1(passphrase, salt, SaveFileFormat::kIterations, SaveFileFormat::kKeyBytes);
    if (!key) {
        return Fail(SaveFileFault::KeyDerivation, "the key derivation failed");
    }
    auto decrypted = engine::Rijndael256CbcDecrypt(
        std::span<const std::uint8_t, SaveFileFormat::kKeyBytes>(key->data(), SaveFileFormat::kKeyBytes),
        bytes.subspan<SaveFileFormat::kSaltBytes, SaveFileFormat::kIvBytes>(), bytes.subspan(kHeader));
    switch (decrypted.failure) {
    case engine::CbcFailure::None:
        break;
    case engine::CbcFailure::BadLength:
        // Shares the TooShort fault, though the file may be long: 40 bytes of ciphertext pass the
        // test above but are not a multiple of 32.
        return Fail(SaveFileFault::TooShort, "the ciphertext (" + std::to_string(whole->size() - kHeader) +
                                                 " bytes) is not whole 32-byte blocks");
    case engine::CbcFailure::BadPadding:
        return Fail(SaveFileFault::BadPadding,
                    "the padding does not check out (a damaged file or another pass phrase)");
    }
    // Only a view of the decrypted bytes, so `decrypted` must stay alive until the decoding below
    // is done.
    std::string_view inner(reinterpret_cast<const char*>(decrypted.plaintext.data()),
                           decrypted.plaintext.size());
    auto json = engine::Base64Decode(Trim(SkipUtf8Bom(inner)));
    // A second test of the pass phrase: a wrong key can by chance leave padding that looks right,
    // but the text is then unlikely to be Base64.
    if (!json) {
        return Fail(SaveFileFault::InnerNotBase64,
                    "the decrypted text is not Base64 (a damaged file or another pass phrase)");
    }
    SaveTextDecoding result;
    result.json.assign(json->begin(), json->end());
    return result;
}

} // namespace game
