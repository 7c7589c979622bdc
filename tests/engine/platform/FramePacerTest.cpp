/*
 * Checks how frame deadlines are computed and that pacing can be switched off. NextDeadline takes
 * the previous deadline, the current time and the period as arguments, so its cases need no real
 * waiting; only the unpaced loop reads the clock.
 */
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::platform::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, DeadlinesFollowTheScheduleAndRestartWhenLost) {
    // Kept away from zero, because a default time_point stands for no previous deadline.
    const Clock::time_point t0 = Clock::time_point{} + milliseconds(1000);
    const milliseconds period(16);
    struct Case {
        const char* what;
        Clock::time_point previous;
        Clock::time_point now;
        Clock::time_point expected;
    };
    // With a 16 ms period, 20 ms is 4 past the deadline and keeps 16; 40 ms is 24 past it, more
    // than a period, and becomes the deadline itself.
    const Case cases[] = {
        {"the first frame ends when it is done", Clock::time_point{}, t0, t0},
        {"an early frame waits for one period after the last deadline", t0, t0 + milliseconds(5), t0 + period},
        {"a slightly late frame keeps the schedule, so the rate holds on average", t0, t0 + milliseconds(20),
         t0 + period},
        {"a frame more than a period late starts a new schedule", t0, t0 + milliseconds(40), t0 + milliseconds(40)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePacer::NextDeadline(c.previous, c.now, period), c.expected) << c.what;
    }
}

TEST(FramePacerTest, ARateOfZeroDoesNotPace) {
    FramePacer pacer;
    pacer.SetRate(0.0);
    EXPECT_EQ(pacer.rate(), 0.0);
    // Negative rates are stored as 0.
    pacer.SetRate(-5.0);
    EXPECT_EQ(pacer.rate(), 0.0);
    const Clock::time_point before = Clock::now();
    for (int i = 0; i < 100; ++i) {
        pacer.Pace();
    }
    EXPECT_LT(Clock::now() - before, milliseconds(100)) << "an unpaced loop never sleeps";
}

}
