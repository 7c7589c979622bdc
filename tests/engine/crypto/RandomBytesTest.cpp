#include "engine/crypto/RandomBytes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RandomBytes, GivesTheCountAskedForAndFreshBytesEachCall) {
    std::optional<Bytes> first = RandomBytes(32);
    std::optional<Bytes> second = RandomBytes(32);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->size(), 32u);
    // Equal 256-bit draws would mean a stuck generator, not bad luck.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(RandomBytes(0), Bytes{});
}

}
}
