#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// The layers of the save file around the JSON text J:
/// file = Base64(salt ‖ IV ‖ Rijndael-256-block CBC/PKCS#7 of Base64(J)), key = PBKDF2-HMAC-SHA1(pass phrase,
/// salt).
struct SaveFileFormat {
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kIvBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr int kIterations = 1000;
};

enum class SaveFileFault {
    None,
    /// The file's text is not Base64.
    NotBase64,
    /// Fewer bytes than salt, IV and one cipher block, or a ciphertext that is not whole blocks.
    TooShort,
    /// The padding does not check out: a damaged file or another pass phrase.
    BadPadding,
    /// Decrypted, but the text inside is not Base64 (a damaged file or another pass phrase).
    InnerNotBase64,
    /// The key derivation failed inside the crypto library; the file may be fine.
    KeyDerivation,
};

struct SaveTextDecoding {
    SaveFileFault fault = SaveFileFault::None;
    /// For the log and the save tool; never holds the pass phrase.
    std::string reason;
    /// J's bytes (a byte-order mark, if any, still in front) when fault is None.
    std::string json;

    bool Ok() const { return fault == SaveFileFault::None; }
};

/// The file's text for JSON text J, with the given salt and IV (tests fix them; Save draws them).
/// Empty only if the key derivation fails.
std::optional<std::string> EncodeSaveText(std::string_view json, std::string_view passphrase,
                                          std::span<const std::uint8_t, SaveFileFormat::kSaltBytes> salt,
                                          std::span<const std::uint8_t, SaveFileFormat::kIvBytes> iv);

/// As above with a fresh salt and IV from the strong random source; empty (error set) if it or the key fails.
std::optional<std::string> EncodeSaveText(std::string_view json, std::string_view passphrase,
                                          std::string& error);

/// Peels the layers off the file's text. A leading byte-order mark and surrounding line breaks or spaces are
/// skipped on the file's text and on the Base64 text inside.
SaveTextDecoding DecodeSaveText(std::string_view fileText, std::string_view passphrase);

} // namespace game
