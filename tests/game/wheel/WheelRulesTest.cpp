/*
 * Checks the prize wheel's arithmetic and texts on plain values, with no scene or engine. The
 * angle tests build on each other: the prize count gives the step between sectors, the step and a
 * stop index give the final angle, and the angle gives the sector that is paid. The rest covers
 * the counting label, the number and countdown texts, and the stored time stamp.
 */
#include "game/rewards/WheelRules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace game::wheel;
using namespace std::chrono_literals;

TEST(WheelRulesTest, SectorsAreWholeDegreesApart) {
    const struct {
        int prizes;
        // 360 / 7 is 51.4 and comes out as 51. No prizes at all give 0 and no division by zero.
        int degrees;
    } cases[] = {{8, 45}, {12, 30}, {7, 51}, {1, 360}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnglePerReward(c.prizes), c.degrees) << c.prizes << " prizes";
    }
}

TEST(WheelRulesTest, TwelveStopIndicesFavourTheFirstFourOfEightSectors) {
    for (int prizes : {8, 12}) {
        const int step = AnglePerReward(prizes);
        std::map<int, int> chances;
        for (int stop = 0; stop < kStopIndexCount; ++stop) {
            // Five full turns are 1800 degrees. With a step of 45, stop 2 ends at -(90 + 1800) =
            // -1890, which is 270 within one turn and so sector 6.
            const float end = StopAngle(step, stop, 5);
            EXPECT_FLOAT_EQ(end, -(step * stop + 1800.0f));
            ++chances[SectorUnderPointer(end, step, prizes)];
        }
        ASSERT_EQ(static_cast<int>(chances.size()), prizes) << "every sector can come up";
        int twice = 0;
        for (const auto& [sector, count] : chances) {
            twice += count == 2;
            EXPECT_LE(count, 2);
        }
        // Twelve stops over eight sectors leave four that come up twice; over twelve sectors each
        // comes up once.
        EXPECT_EQ(twice, prizes == 8 ? 4 : 0) << prizes << " prizes";
    }
    // Stop indices 8-11 land where 0-3 land.
    for (int stop = 0; stop < 4; ++stop) {
        EXPECT_EQ(SectorUnderPointer(StopAngle(45, stop + 8, 3), 45, 8), SectorUnderPointer(StopAngle(45, stop, 3), 45, 8));
    }
}

TEST(WheelRulesTest, ThePointerReadsTheSectorWhoseArcItIsOver) {
    EXPECT_EQ(SectorUnderPointer(0.0f, 45, 8), 0);
    // Sectors are centred on multiples of the step, so sector 0 reaches 22.5 degrees to either
    // side: 22 is still inside and 23 is not.
    EXPECT_EQ(SectorUnderPointer(22.0f, 45, 8), 0);
    EXPECT_EQ(SectorUnderPointer(23.0f, 45, 8), 1);
    EXPECT_EQ(SectorUnderPointer(-23.0f, 45, 8), 7);
    EXPECT_EQ(SectorUnderPointer(45.0f, 45, 8), 1);
    EXPECT_EQ(SectorUnderPointer(-1845.0f, 45, 8), 7);
    // With 7 prizes the last arc runs on to the full turn.
    EXPECT_EQ(SectorUnderPointer(333.0f, 51, 7), 6);
    // Seven arcs of 51 cover 357 degrees. The last is centred on 306 and would end at 331.5, yet
    // 333 still belongs to it.
    EXPECT_EQ(SectorUnderPointer(306.0f, 51, 7), 6);
    EXPECT_EQ(SectorUnderPointer(358.0f, 51, 7), 0);
}

TEST(WheelRulesTest, TheLabelCountIsLinearOverOnePointFiveSecondsAndTruncated) {
    EXPECT_EQ(LabelCountValue(1000, 1500, 0.0f), 1000);
    // Half of the 1.5 s gives half of the 500 to add. Times past the end stay at the target.
    EXPECT_EQ(LabelCountValue(1000, 1500, 0.75f), 1250);
    EXPECT_EQ(LabelCountValue(1000, 1500, 1.2f), 1400);
    EXPECT_EQ(LabelCountValue(1000, 1003, 1.0f), 1002);
    EXPECT_EQ(LabelCountValue(1000, 1500, 9.0f), 1500);
}

TEST(WheelRulesTest, NumbersAndTheCountdownReadAsThePlayerSeesThem) {
    EXPECT_EQ(GetValueFormated(0), "0");
    EXPECT_EQ(GetValueFormated(999), "999");
    EXPECT_EQ(GetValueFormated(1000), "1,000");
    EXPECT_EQ(GetValueFormated(1234567), "1,234,567");
    EXPECT_EQ(GetValueFormated(-25000), "-25,000");
    EXPECT_EQ(CountdownText(1799s), "Next Free Spin: 0:29:59");
    EXPECT_EQ(CountdownText(3725s), "Next Free Spin: 1:02:05");
    // A time already past reads as zero, without a minus sign.
    EXPECT_EQ(CountdownText(-5s), "Next Free Spin: 0:00:00");
}

TEST(WheelRulesTest, TheStampIsIsoLocalTimeAndAnythingElseIsNoStamp) {
    // Cut to whole seconds because the text holds no fractions, and the value read back could not
    // be equal otherwise.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string text = FormatTimerStamp(now);
    EXPECT_EQ(text.size(), 19u);
    EXPECT_EQ(text[10], 'T');
    ASSERT_TRUE(ParseTimerStamp(text).has_value());
    EXPECT_EQ(*ParseTimerStamp(text), now);
    // Besides plain garbage: another date order, month 13, hour 25, and a good stamp with one
    // letter too many, so the whole text has to match.
    for (const char* bad : {"", "garbage", "12/25/2026 06:30:00", "2026-13-01T00:00:00", "2026-12-25T06:30:00Z",
                            "2026-12-25T25:00:00"}) {
        EXPECT_FALSE(ParseTimerStamp(bad).has_value()) << bad;
    }
}

}
