/*
 * Checks Base64 in both directions against known pairs, then with all byte values, and finally
 * with malformed texts that the decoder has to refuse by returning no value.
 */
#include "engine/crypto/Base64.h"

#include "HexText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::BytesOf;

struct KnownText {
    const char* plain;
    const char* encoded;
};

// The examples of RFC 4648, which cover no, one and two padding characters.
constexpr KnownText kKnown[] = {
    {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},       {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheKnownTexts) {
    for (const KnownText& known : kKnown) {
        EXPECT_EQ(Base64Encode(BytesOf(known.plain)), known.encoded) << known.plain;
        std::optional<Bytes> decoded = Base64Decode(known.encoded);
        ASSERT_TRUE(decoded.has_value()) << known.encoded;
        EXPECT_EQ(*decoded, BytesOf(known.plain)) << known.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryPaddingLength) {
    Bytes all;
    for (int i = 0; i < 256; ++i) {
        // Counting down from 255 puts high bits first: the bytes 255, 254, 253 encode as "//79".
        // The two symbols outside letters and digits thus occur at every tested length.
        all.push_back(static_cast<std::uint8_t>(255 - i));
    }
    // Divided by three, these lengths leave 1, 2, 0 and 1, which covers two, one and no padding
    // characters.
    for (std::size_t length : {253u, 254u, 255u, 256u}) {
        Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        std::string text = Base64Encode(bytes);
        EXPECT_NE(text.find('/'), std::string::npos);
        EXPECT_NE(text.find('+'), std::string::npos);
        EXPECT_EQ(Base64Decode(text), bytes) << length;
    }
}

// The texts have missing, surplus or misplaced padding, white space, the URL alphabet's - and _,
// bytes beyond ASCII, or data after the padding.
TEST(Base64, RejectsTextThatIsNotStrictBase64) {
    for (const char* bad : {"Zg=", "Zg", "Z", "Z===", "====", "Zg=a", "Z=g=", "Zm9v=", "Zm9v\n", " Zm9v", "Zm 9v",
                            "Zm9-", "Zm9_", "Zm9v\xc3\xa9===", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
    // The length is given because a plain C string would end at the NUL, and the decoder would
    // never see it.
    EXPECT_FALSE(Base64Decode(std::string_view("Zm\0v", 4)).has_value());
}

}
}
