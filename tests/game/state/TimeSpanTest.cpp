/*
 * Checks the text form of time spans in both directions. The first table must survive formatting
 * and parsing exactly, the second holds texts that are accepted though the formatter writes them
 * differently, and the third holds texts the parser must refuse.
 */
#include "game/state/TimeSpan.h"

#include <gtest/gtest.h>
#include <limits>

using game::FormatTimeSpan;
using game::ParseTimeSpan;
using game::TimeSpan;

namespace {

struct FormCase {
    // One tick is 100 ns, so 10,000,000 make a second and 864,000,000,000 a day. For example,
    // 652,500,000 ticks are 65.25 seconds, or 00:01:05.2500000.
    std::int64_t ticks;
    const char* text;
};

// Written and read back: the exact text both ways.
const FormCase kForms[] = {
    {0, "00:00:00"},
    {652'500'000, "00:01:05.2500000"},
    {1, "00:00:00.0000001"},
    {-1, "-00:00:00.0000001"},
    {-652'500'000, "-00:01:05.2500000"},
    {10'000'000, "00:00:01"},
    {863'999'999'999, "23:59:59.9999999"},
    {864'000'000'000, "1.00:00:00"},
    {864'000'000'000 + 37'230'000'000 + 5'000'000, "1.01:02:03.5000000"},
    {-3 * 864'000'000'000LL, "-3.00:00:00"},
    {std::numeric_limits<std::int64_t>::max(), "10675199.02:48:05.4775807"},
    {std::numeric_limits<std::int64_t>::min(), "-10675199.02:48:05.4775808"},
};

TEST(TimeSpanTest, ConstantFormWrittenAndReadBack) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.text);
        // The table includes the smallest 64-bit value, whose magnitude is one more than the
        // largest positive value, so it cannot simply be negated and formatted.
        EXPECT_EQ(FormatTimeSpan(TimeSpan{c.ticks}), c.text);
        auto parsed = ParseTimeSpan(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->count(), c.ticks);
    }
}

TEST(TimeSpanTest, ReaderTakesShortAndZeroFractionsAndZeroDays) {
    // Short fractions count from the left: ".25" means .2500000, or 2,500,000 ticks, and not 25
    // ticks.
    const FormCase kAccepted[] = {
        {2'500'000, "00:00:00.25"}, {10'000'000, "00:00:01.0000000"}, {50'000'000, "0.00:00:05"},
        {0, "-00:00:00"},           {-1'000'000, "-00:00:00.1"},
    };
    for (const FormCase& c : kAccepted) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseTimeSpan(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->count(), c.ticks);
    }
}

TEST(TimeSpanTest, ReaderRefusesOtherTexts) {
    const char* kRefused[] = {
        "",
        "-",
        "0",
        "00:00",
        "1:02:03",
        "00:00:60",
        "00:60:00",
        "24:00:00",
        "00:00:00.",
        "00:00:00.12345678",
        " 00:00:00",
        "00:00:00 ",
        "+00:00:00",
        "--00:00:01",
        "1.2.03:04:05",
        "00:00:00,5",
        "00:0a:00",
        "1.00:00:00x",
        ".00:00:00",
        "123456789.00:00:00",
        // One tick past either end of 64-bit ticks.
        "10675199.02:48:05.4775808",
        "-10675199.02:48:05.4775809",
        "99999999.00:00:00",
    };
    for (const char* text : kRefused) {
        EXPECT_FALSE(ParseTimeSpan(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
