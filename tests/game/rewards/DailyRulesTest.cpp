/*
 * Checks the daily reward rules against fixed moments in place of a real clock: the day check, the
 * hearts split, the countdown text and the round-trip time form. Moments are written as text and
 * parsed by At, so the day and countdown tests lean on the parser that the last test checks.
 */
#include "game/rewards/DailyRules.h"

#include <gtest/gtest.h>

namespace game::rewards {
namespace {

using std::chrono::hours;

// The text must be a valid round-trip form, because the parsed optional is dereferenced without a
// check.
TimePoint At(const char* roundTrip) { return *ParseRoundTrip(roundTrip); }

struct DayCase {
    const char* name;
    bool claimedBefore;
    int lastReward;
    int hoursSinceClaim;
    int expectedAvailable;
    int expectedLastReward;
};

TEST(DailyRules, DayTable) {
    const TimePoint claim = At("2026-12-20T10:00:00.0000000Z");
    // After day 3, a gap under 24 h offers nothing, 24 to 47 h offers day 4, and 48 h starts over
    // at 1 with the last mark cleared to 0.
    const DayCase cases[] = {
        {"first use", false, 0, 0, 1, 0},
        {"an hour after day 3", true, 3, 1, 0, 3},
        {"23 h after day 3", true, 3, 23, 0, 3},
        {"24 h after day 3", true, 3, 24, 4, 3},
        {"30 h after day 3", true, 3, 30, 4, 3},
        {"47 h after day 3", true, 3, 47, 4, 3},
        {"48 h after day 3", true, 3, 48, 1, 0},
        {"50 h after day 3: day 3's mark is gone", true, 3, 50, 1, 0},
        {"25 h after the last day", true, 7, 25, 1, 0},
        {"a clock 30 h behind the claim counts the same", true, 3, -30, 4, 3},
    };
    for (const DayCase& c : cases) {
        std::optional<TimePoint> last;
        if (c.claimedBefore) {
            last = claim;
        }
        DayCheck check = CheckDay(last, c.lastReward, claim + hours(c.hoursSinceClaim), 7, true);
        EXPECT_EQ(check.availableReward, c.expectedAvailable) << c.name;
        EXPECT_EQ(check.lastReward, c.expectedLastReward) << c.name;
    }
}

TEST(DailyRules, MissedDaysKeepTheSequenceWithoutResetPrize) {
    const TimePoint claim = At("2026-12-20T10:00:00.0000000Z");
    // The last argument is the reset switch: the 50 h gap that restarts the table at day 1 here
    // offers nothing and keeps mark 3.
    DayCheck check = CheckDay(claim, 3, claim + hours(50), 7, false);
    EXPECT_EQ(check.availableReward, 0);
    EXPECT_EQ(check.lastReward, 3);
}

TEST(DailyRules, HeartsBelowOneHundredStarsFromIt) {
    EXPECT_TRUE(IsHearts(99));
    EXPECT_FALSE(IsHearts(100));
}

TEST(DailyRules, CountdownAfterAFirstClaim) {
    const TimePoint claim = At("2026-12-20T10:00:00.0000000Z");
    EXPECT_EQ(FormatHms(TimeUntilNextClaim(claim, claim)), "24:00:00");
    // 3725 s is 1:02:05, and 24:00:00 less that leaves 22:57:55.
    EXPECT_EQ(FormatHms(TimeUntilNextClaim(claim, claim + std::chrono::seconds(3725))), "22:57:55");
    EXPECT_EQ(FormatHms(TimeUntilNextClaim(claim, claim + hours(30))), "00:00:00");
    EXPECT_LT(TimeUntilNextClaim(std::nullopt, claim).count(), 0);
}

TEST(DailyRules, RoundTripForm) {
    TimePoint moment = At("2026-12-25T06:07:08.1234560Z");
    EXPECT_EQ(FormatRoundTrip(moment), "2026-12-25T06:07:08.1234560Z");
    // 08:07:08 at +02:00 is 06:07:08 UTC; a text without an offset is read as UTC too.
    EXPECT_EQ(At("2026-12-25T08:07:08.1234560+02:00"), moment);
    EXPECT_EQ(At("2026-12-25T06:07:08.1234560"), moment);
    for (const char* bad : {"", "2026-12-25 06:07:08", "2026-12-25T06:07:08Z", "2026-13-25T06:07:08.0000000Z",
                            "2026-12-25T06:07:08.0000000+0200", "garbage-in-the-store-000000"}) {
        EXPECT_FALSE(ParseRoundTrip(bad)) << bad;
    }
}

} // namespace
} // namespace game::rewards
