/*
 * Checks how a run's duration in seconds becomes a TimeSpan and how that is shown as minutes,
 * seconds and hundredths, including values at and beyond the ends of the range.
 */
#include "game/run/RunClock.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(RunClockTest, ClockFormShowsMinutesWithinTheHourAndCutsHundredths) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Digits are cut, not rounded: 59.999 shows 59.99, not 01:00.00. Whole hours drop out, but 61
    // minutes still shows 01:00.00.
    const Case cases[] = {
        {0.0, "00:00.00"},     {65.25, "01:05.25"}, {59.999, "00:59.99"}, {0.0049, "00:00.00"},
        {61 * 60.0, "01:00.00"}, {3599.99, "59:59.99"}, {12.3456, "00:12.34"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ClockForm(game::RunTimeFromSeconds(c.seconds)), c.shown) << c.seconds;
    }
}

TEST(RunClockTest, RunTimeRoundsToWholeMillisecondsAndKeepsTheFullDuration) {
    // A count is 100 ns, so 12.5 ms rounds up to 13 ms, or 130,000 counts, while 12.4 ms rounds
    // down to 12 ms.
    EXPECT_EQ(game::RunTimeFromSeconds(0.0125).count(), 130'000);
    EXPECT_EQ(game::RunTimeFromSeconds(0.0124).count(), 120'000);
    EXPECT_EQ(game::RunTimeFromSeconds(3700.0), std::chrono::seconds(3700));
}

}

namespace {

// Stored clocks come from the preference store and may hold any time span the text form allows.
TEST(RunClockTest, ExtremeDurationsShowAndConvertWithoutOverflow) {
    // Negating the minimum would overflow, yet it must show the same digits as the maximum,
    // without a sign.
    EXPECT_EQ(game::ClockForm(game::TimeSpan::min()), "48:05.47");
    EXPECT_EQ(game::ClockForm(game::TimeSpan::max()), "48:05.47");
    const double largest = std::chrono::duration<double>(game::TimeSpan::max()).count();
    EXPECT_GT(game::RunTimeFromSeconds(largest).count(), 0);
    // The nearest float lies above the largest TimeSpan, so a plain conversion would overflow; the
    // result must stay positive.
    EXPECT_GT(game::RunTimeFromSeconds(static_cast<float>(largest)).count(), 0);
    EXPECT_LT(game::RunTimeFromSeconds(-largest).count(), 0);
    EXPECT_EQ(game::RunTimeFromSeconds(std::nan("")).count(), 0);
    EXPECT_GT(game::RunTimeFromSeconds(1e300).count(), 0);
}

}
