#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine::platform {
namespace {

/// The part of a wait spent spinning instead of sleeping.
constexpr std::chrono::microseconds kSpin{500};

}

void FramePacer::SetRate(double framesPerSecond) {
    m_rate = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
    m_period = m_rate > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_rate))
                            : Clock::duration{};
    m_deadline = {};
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
