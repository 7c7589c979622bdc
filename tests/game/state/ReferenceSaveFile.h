#pragma once

#include "engine/crypto/Bytes.h"
#include "game/state/SaveData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace state_test {

/// The pass phrase of the files in tests/data/saves (not the build's).
inline constexpr std::string_view kFixturePassphrase = "Fixture;Phrase!!";

/// Salt 00..1F and IV A0..BF, the fixed pair of the fixture files.
engine::Bytes FixtureSalt();
engine::Bytes FixtureIv();

/// The save file's layers built step by step from the format, independently of the code under test: OpenSSL's
/// PBKDF2 and Base64 called directly, CBC and PKCS#7 written out here around the Rijndael-256 block.
/// innerText is T, the text that gets encrypted (normally Base64 of the JSON).
std::string ReferenceEncryptInner(std::string_view innerText, std::string_view passphrase,
                                  const engine::Bytes& salt, const engine::Bytes& iv);
/// Raw bytes (salt ‖ IV ‖ ciphertext) before the outer Base64, for tests that damage them.
engine::Bytes ReferenceEncryptInnerRaw(std::string_view innerText, std::string_view passphrase,
                                       const engine::Bytes& salt, const engine::Bytes& iv);
/// As above for the JSON text J: T = Base64(J).
std::string ReferenceEncrypt(std::string_view json, std::string_view passphrase, const engine::Bytes& salt,
                             const engine::Bytes& iv);

/// The record that tests/data/saves/reference.json holds, built field by field.
game::SaveData ReferenceRecord();
/// Path of a file in tests/data/saves.
std::string SavesFixture(const char* name);

std::string OpenSslBase64(const engine::Bytes& bytes);
std::string ReadFileText(const std::string& path);

} // namespace state_test
