#pragma once

namespace engine {

/// The play position of a voice that no sound device plays: it moves at the pitch through a clip of a
/// given length, wraps when looping and stops at the end otherwise.
class VoiceClock {
public:
    /// From the start; does nothing for a clip of no length.
    void Play(double clipSeconds);
    void Stop();
    /// The clip turned out to be this long, in seconds (a streamed clip whose header said otherwise).
    void SetLength(double clipSeconds) { m_length = clipSeconds; }
    void SetPaused(bool paused) { m_paused = paused; }
    /// Advances by real seconds at the given pitch.
    void Advance(double realSeconds, double pitch, bool loop);

    bool playing() const { return m_playing && !m_paused; }
    bool paused() const { return m_paused; }
    /// Seconds into the clip.
    double position() const { return m_position; }

private:
    double m_length = 0.0;
    double m_position = 0.0;
    bool m_playing = false;
    bool m_paused = false;
};

} // namespace engine
