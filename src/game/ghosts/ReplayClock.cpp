/*
 * Keeps a replay's position as whole ticks that stay between the run's start and end. Stepping
 * scales the given time by the speed and pauses at the end; seeking and resuming set the position
 * directly, and the fraction reads it back.
 */
#include "game/ghosts/ReplayClock.h"

#include <algorithm>
#include <cmath>

namespace game {

ReplayClock::ReplayClock(std::int64_t start, std::int64_t end)
    : m_start(start), m_end(std::max(start, end)), m_clock(start) {}

void ReplayClock::Step(float stepSeconds) {
    // The negated test also turns away NaN.
    if (m_paused || !(stepSeconds > 0.0f)) {
        return;
    }
    // Rounds because 0.02f lies just under 0.02: at speed 0.25, truncation would give 49,999 ticks
    // instead of 50,000.
    const auto ticks =
        static_cast<std::int64_t>(std::llround(static_cast<double>(stepSeconds) * m_speed * 1e7));
    m_clock = std::min(m_end, m_clock + ticks);
    if (m_clock == m_end) {
        m_paused = true;
    }
}

void ReplayClock::Seek(float fraction) {
    const double t = std::isfinite(fraction) ? std::clamp(static_cast<double>(fraction), 0.0, 1.0) : 0.0;
    m_clock = m_start + static_cast<std::int64_t>(std::llround(t * static_cast<double>(m_end - m_start)));
}

void ReplayClock::SetPaused(bool paused) {
    if (!paused && m_clock >= m_end) {
        m_clock = m_start;
    }
    m_paused = paused;
}

bool ReplayClock::SetSpeed(float speed) {
    if (std::find(kReplaySpeeds.begin(), kReplaySpeeds.end(), speed) == kReplaySpeeds.end()) {
        return false;
    }
    m_speed = speed;
    return true;
}

float ReplayClock::fraction() const {
    if (m_end == m_start) {
        return 1.0f;
    }
    return static_cast<float>(static_cast<double>(m_clock - m_start) / static_cast<double>(m_end - m_start));
}

} // namespace game
