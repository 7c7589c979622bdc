/*
 * Derives keys with PBKDF2-HMAC-SHA1 from published inputs and compares them, as lower-case hex,
 * with the published answers.
 */
#include "engine/crypto/Pbkdf2.h"

#include "HexText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::BytesOf;
using test::ToHex;

using namespace std::string_view_literals;

struct KnownKey {
    // A view carries its length, so a NUL inside the passphrase or salt doesn't end it as it would
    // in a C string.
    std::string_view passphrase;
    std::string_view salt;
    int iterations;
    std::size_t length;
    const char* key;
};

// RFC 6070, the published answers for PBKDF2-HMAC-SHA1.
const KnownKey kKnown[] = {
    {"password"sv, "salt"sv, 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password"sv, "salt"sv, 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password"sv, "salt"sv, 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword"sv, "saltSALTsaltSALTsaltSALTsaltSALTsalt"sv, 4096, 25,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    // Embedded NULs must reach the hash.
    {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
};

TEST(Pbkdf2HmacSha1, GivesThePublishedKeys) {
    for (const KnownKey& known : kKnown) {
        // SHA-1 yields 20 bytes per block, so a length of 25 needs a second block, cut after 5
        // bytes, and 16 cuts the first one short.
        std::optional<Bytes> key = Pbkdf2HmacSha1(known.passphrase, BytesOf(known.salt), known.iterations, known.length);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(ToHex(*key), known.key) << known.key;
    }
}

TEST(Pbkdf2HmacSha1, RefusesZeroIterations) {
    // At least one round is needed to derive a key, so zero gives no value instead of a key.
    EXPECT_FALSE(Pbkdf2HmacSha1("password", BytesOf("salt"), 0, 32).has_value());
}

}
}
