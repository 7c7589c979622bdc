#include "engine/platform/FramePacer.h"

#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace engine::platform {
namespace {

/// The part of a wait spent spinning instead of sleeping. Linux, told to keep no timer slack, wakes a
/// sleeper within about a tenth of a millisecond; elsewhere a plain sleep may overshoot by up to one.
/// At 60 fps every 0.1 ms of spinning is 0.6 % of a core.
#if defined(__linux__)
constexpr std::chrono::microseconds kSpin{150};
#else
constexpr std::chrono::microseconds kSpin{500};
#endif

}

void FramePacer::SetRate(double framesPerSecond) {
    m_rate = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
    m_period = m_rate > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_rate))
                            : Clock::duration{};
    m_deadline = {};
#if defined(__linux__)
    if (m_rate > 0.0) {
        // The kernel lets a sleep run late by the thread's timer slack, 50 us by default.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    }
#endif
}

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       Clock::duration period) {
    const Clock::time_point next = previous + period;
    if (previous == Clock::time_point{} || now > next + period) {
        return now;
    }
    return next;
}

void FramePacer::Pace() {
    if (m_rate <= 0.0) {
        return;
    }
    m_deadline = NextDeadline(m_deadline, Clock::now(), m_period);
    if (Clock::now() + kSpin < m_deadline) {
        std::this_thread::sleep_until(m_deadline - kSpin);
    }
    while (Clock::now() < m_deadline) {
        std::this_thread::yield();
    }
}

}
