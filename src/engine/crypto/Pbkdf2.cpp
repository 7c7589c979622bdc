/*
 * Derives a key of the requested length from a pass phrase and salt through OpenSSL, turning bad
 * arguments and library errors alike into an empty optional.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

namespace engine {

std::optional<Bytes> Pbkdf2HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt, int iterations,
                                    std::size_t length) {
    // The library takes int lengths, so larger sizes must be refused before the casts below.
    if (iterations < 1 || passphrase.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX) {
        return std::nullopt;
    }
    Bytes key(length);
    int ok = PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                                    static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data());
    if (ok != 1) {
        return std::nullopt;
    }
    return key;
}

}
