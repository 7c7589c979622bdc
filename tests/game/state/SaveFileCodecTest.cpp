/*
 * Checks the encrypted text form of a save against an independently built reference, then checks
 * how decoding treats harmless extras and damage. Encoding with a fixed salt and IV gives
 * repeatable text that can be compared byte for byte, while the other overload draws its own and
 * is checked by decoding. Decoding undoes outer Base64, encryption and inner Base64 in turn, and
 * the damage cases expect the fault of the layer where it stops.
 */
#include "game/state/SaveFileCodec.h"

#include "ReferenceSaveFile.h"
#include "game/state/SaveDataJson.h"

#include <gtest/gtest.h>

using game::DecodeSaveText;
using game::EncodeSaveText;
using game::SaveFileFault;

namespace {

constexpr std::string_view kPhrase = state_test::kFixturePassphrase;

// Encodes with the fixture's salt and IV, so equal JSON gives equal text. A failed encoding
// becomes an empty string, which then shows up as a mismatch in the caller's comparison.
std::string Encode(std::string_view json) {
    auto salt = state_test::FixtureSalt();
    auto iv = state_test::FixtureIv();
    auto text = EncodeSaveText(json, kPhrase, std::span<const std::uint8_t, 32>(salt.data(), 32),
                               std::span<const std::uint8_t, 32>(iv.data(), 32));
    return text.value_or("");
}

TEST(SaveFileCodecTest, FixtureIsTheFormatByteForByte) {
    std::string json = state_test::ReadFileText(state_test::SavesFixture("reference.json"));
    std::string file = state_test::ReadFileText(state_test::SavesFixture("reference.bin"));
    // The fixture is what the format gives, built from the primitives...
    EXPECT_EQ(state_test::ReferenceEncrypt(json, kPhrase, state_test::FixtureSalt(), state_test::FixtureIv()),
              file);
    // ...and the writer produces exactly it for the record and the same salt and IV.
    EXPECT_EQ(Encode(game::WriteSaveDataJson(state_test::ReferenceRecord())), file);

    auto decoded = DecodeSaveText(file, kPhrase);
    ASSERT_TRUE(decoded.Ok()) << decoded.reason;
    EXPECT_EQ(decoded.json, json);
}

TEST(SaveFileCodecTest, EveryWriteDrawsFreshSaltAndIv) {
    std::string json = game::WriteSaveDataJson(state_test::ReferenceRecord());
    std::string error;
    auto first = EncodeSaveText(json, kPhrase, error);
    auto second = EncodeSaveText(json, kPhrase, error);
    ASSERT_TRUE(first && second) << error;
    // The first 64 bytes (salt and IV) are the first 84 Base64 characters, and more: they differ everywhere.
    EXPECT_NE(first->substr(0, 43), second->substr(0, 43));
    // A Base64 character carries 6 bits. The first 43 cover 258 bits, the salt's 256 and the first
    // 2 of the IV; the next 42 lie wholly in the IV. This second check therefore catches an IV
    // that is reused under a new salt.
    EXPECT_NE(first->substr(43, 42), second->substr(43, 42));
    EXPECT_EQ(DecodeSaveText(*first, kPhrase).json, json);
    EXPECT_EQ(DecodeSaveText(*second, kPhrase).json, json);
}

TEST(SaveFileCodecTest, ByteOrderMarksAndLineEndsAreSkippedOnEveryLayer) {
    std::string json = game::WriteSaveDataJson(state_test::ReferenceRecord());
    // Kept apart from the encryption because one case puts a mark between the inner Base64 and the
    // cipher, a place ReferenceEncrypt does not reach.
    std::string base64 = state_test::OpenSslBase64(engine::Bytes(json.begin(), json.end()));
    auto salt = state_test::FixtureSalt();
    auto iv = state_test::FixtureIv();
    struct Case {
        const char* what;
        std::string file;
    };
    const Case kCases[] = {
        {"mark before the file's text",
         "\xEF\xBB\xBF" + state_test::ReferenceEncrypt(json, kPhrase, salt, iv)},
        {"line end after the file's text", state_test::ReferenceEncrypt(json, kPhrase, salt, iv) + "\r\n"},
        {"mark before the inner Base64",
         state_test::ReferenceEncryptInner("\xEF\xBB\xBF" + base64, kPhrase, salt, iv)},
        {"mark before the JSON", state_test::ReferenceEncrypt("\xEF\xBB\xBF" + json, kPhrase, salt, iv)},
        {"marks on all layers",
         "\xEF\xBB\xBF" + state_test::ReferenceEncrypt("\xEF\xBB\xBF" + json, kPhrase, salt, iv)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto decoded = DecodeSaveText(c.file, kPhrase);
        ASSERT_TRUE(decoded.Ok()) << decoded.reason;
        auto read = game::ReadSaveDataJson(decoded.json);
        ASSERT_TRUE(read.data.has_value()) << read.error;
        // Comparing records rather than texts allows the decoded JSON to still carry its mark,
        // which the JSON reader skips itself.
        EXPECT_EQ(*read.data, state_test::ReferenceRecord());
    }
}

TEST(SaveFileCodecTest, DamagedLayersAreToldApart) {
    std::string good = state_test::ReadFileText(state_test::SavesFixture("reference.bin"));
    // The inner text has 44 characters and is padded to 64, so raw holds 64 header bytes and two
    // cipher blocks, 128 bytes in all.
    engine::Bytes raw =
        state_test::ReferenceEncryptInnerRaw("c29tZSB0ZXh0IHRoYXQgZmlsbHMgdHdvIGJsb2Nrcw==", kPhrase,
                                             state_test::FixtureSalt(), state_test::FixtureIv());
    engine::Bytes flipped = raw;
    // Changing one ciphertext byte scrambles its whole block on decryption, and the last block
    // holds the padding. Salt and IV are fixed, so the outcome is the same on every run.
    flipped.back() ^= 0x01;
    // 127 bytes leave 63 after the header, which is not a multiple of 32.
    engine::Bytes partialBlock(raw.begin(), raw.end() - 1);
    engine::Bytes headerOnly(raw.begin(), raw.begin() + 64);

    struct Case {
        const char* what;
        std::string file;
        std::string_view phrase;
        SaveFileFault fault;
    };
    // The order of the checks decides the fault. Dropping 3 characters breaks the groups of four,
    // so the outer Base64 fails before any length is looked at. Another pass phrase has no fault
    // of its own: the wrong key yields bad padding, just like a flipped byte. The last case
    // decrypts properly and fails only at the inner Base64.
    const Case kCases[] = {
        {"empty file", "", kPhrase, SaveFileFault::TooShort},
        {"not Base64", "this is not a save file", kPhrase, SaveFileFault::NotBase64},
        {"Base64 cut mid-group", good.substr(0, good.size() - 3), kPhrase, SaveFileFault::NotBase64},
        {"salt and IV only", state_test::OpenSslBase64(headerOnly), kPhrase, SaveFileFault::TooShort},
        {"ciphertext not whole blocks", state_test::OpenSslBase64(partialBlock), kPhrase,
         SaveFileFault::TooShort},
        {"last byte flipped", state_test::OpenSslBase64(flipped), kPhrase, SaveFileFault::BadPadding},
        {"another pass phrase", good, "Another;Phrase!!", SaveFileFault::BadPadding},
        {"inner text not Base64",
         state_test::ReferenceEncryptInner("not base64 at all", kPhrase, state_test::FixtureSalt(),
                                           state_test::FixtureIv()),
         kPhrase, SaveFileFault::InnerNotBase64},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto decoded = DecodeSaveText(c.file, c.phrase);
        EXPECT_EQ(decoded.fault, c.fault) << decoded.reason;
        EXPECT_FALSE(decoded.reason.empty());
        // A failed decoding must not hand out partial text along with its fault.
        EXPECT_TRUE(decoded.json.empty());
    }
}

} // namespace
