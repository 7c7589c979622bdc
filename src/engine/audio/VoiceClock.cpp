/*
 * Keeps a voice's play position by arithmetic alone, from Play through repeated Advance calls
 * until the clip ends or Stop resets it.
 */
#include "engine/audio/VoiceClock.h"

#include <cmath>

namespace engine {

void VoiceClock::Play(double clipSeconds) {
    m_length = clipSeconds;
    m_position = 0.0;
    m_paused = false;
    m_playing = clipSeconds > 0.0;
}

void VoiceClock::Stop() {
    m_playing = false;
    m_paused = false;
    m_position = 0.0;
}

void VoiceClock::Advance(double realSeconds, double pitch, bool loop) {
    if (!m_playing || m_paused || realSeconds <= 0.0 || pitch <= 0.0) {
        return;
    }
    m_position += realSeconds * pitch;
    if (m_position < m_length) {
        return;
    }
    if (loop) {
        // The remainder also covers several wraps at once: 4.5 in a 2-second clip becomes 0.5.
        m_position = std::fmod(m_position, m_length);
    } else {
        Stop();
    }
}

} // namespace engine
