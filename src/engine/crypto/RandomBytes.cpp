/*
 * Fills a buffer from OpenSSL's generator in pieces that fit its int length; one failed piece
 * discards the whole result, and a count of zero succeeds with no call.
 */
#include "engine/crypto/RandomBytes.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace engine {

std::optional<Bytes> RandomBytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t offset = 0; offset < count;) {
        std::size_t chunk = std::min<std::size_t>(count - offset, INT_MAX);
        if (RAND_bytes(bytes.data() + offset, static_cast<int>(chunk)) != 1) {
            return std::nullopt;
        }
        offset += chunk;
    }
    return bytes;
}

}
