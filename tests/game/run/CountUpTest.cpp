/*
 * Tests the arithmetic behind the run's counters without building a scene: a step function driven
 * to its target, a clamp to 32-bit star amounts, and a clamp to levels 1 to 15 that logs when it
 * changes a number.
 */
#include "game/run/CountUp.h"

#include "engine/core/Log.h"
#include "game/run/LevelNumber.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

int FramesToReach(float initial, float target, float dt) {
    float current = initial;
    int frames = 0;
    // The call that arrives is not counted here, hence the + 1 below. The cap ends a count-up that
    // never settles.
    while (frames < 10'000 && !game::StepCountUp(current, initial, target, 1.5f, dt)) {
        ++frames;
    }
    EXPECT_EQ(current, target);
    return frames + 1;
}

// The rate 1.5 is a share of the whole distance per second, so any amount takes 1 / 1.5 s.
TEST(CountUpTest, TakesTwoThirdsOfASecondWhateverItsSizeAndDirection) {
    // 40 frames of 1/60 s; the float sum may land one frame either side.
    for (float target : {50.0f, 100.0f, 1250.0f, 3750.0f}) {
        EXPECT_NEAR(FramesToReach(0.0f, target, 1.0f / 60.0f), 40, 1) << target;
    }
    EXPECT_NEAR(FramesToReach(3750.0f, 1250.0f, 1.0f / 60.0f), 40, 1);
    EXPECT_NEAR(FramesToReach(250.0f, 1250.0f, 1.0f / 30.0f), 20, 1);
}

TEST(CountUpTest, FrozenTimeDoesNotMoveItAndALongFrameStopsOnTheTarget) {
    float current = 10.0f;
    EXPECT_FALSE(game::StepCountUp(current, 10.0f, 60.0f, 1.5f, 0.0f));
    EXPECT_EQ(current, 10.0f);
    // 5 s at this rate would cover 7.5 times the distance of 50, far past 60.
    EXPECT_TRUE(game::StepCountUp(current, 10.0f, 60.0f, 1.5f, 5.0f));
    EXPECT_EQ(current, 60.0f);
}

TEST(CountUpTest, StarAmountsStayInsideTheRecordsRange) {
    EXPECT_EQ(game::ClampStars(3750), 3750);
    // 3LL makes the product 64-bit; in 32 bits it would overflow before the clamp saw it.
    EXPECT_EQ(game::ClampStars(3LL * std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game::ClampStars(-5'000'000'000LL), std::numeric_limits<std::int32_t>::min());
}

TEST(LevelNumberTest, OutOfRangeLevelsClampWithALogLineAndValidOnesPassQuietly) {
    struct Case {
        int stored, used;
    };
    for (const Case c : {Case{1, 1}, Case{15, 15}, Case{0, 1}, Case{-7, 1}, Case{16, 15}, Case{99, 15}}) {
        engine::LogCapture log;
        EXPECT_EQ(game::ClampLevelNumber(c.stored, "Reader"), c.used) << c.stored;
        EXPECT_EQ(log.Contains("Reader: \"CurrentLevel\" " + std::to_string(c.stored)), c.stored != c.used);
    }
}

}
