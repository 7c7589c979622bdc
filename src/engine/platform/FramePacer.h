#pragma once

#include <chrono>

namespace engine::platform {

/// Holds the main loop to a frame rate: each frame ends on its deadline, one period after the previous
/// one, so the rate holds on average even though single sleeps wake a little late. A frame that ran past
/// its deadline by more than a period starts a new schedule instead of racing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Frames per second; 0 or less does not pace.
    void SetRate(double framesPerSecond);
    double rate() const { return m_rate; }

    /// Sleeps until the current frame's deadline (the last part of the wait spins, since a plain sleep
    /// may wake late), then starts the next frame.
    void Pace();

    /// When the frame that ends at `now` may end: the next deadline after `previous`, or `now` itself
    /// when the schedule is lost (first frame, or more than a period late).
    static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now, Clock::duration period);

private:
    double m_rate = 0.0;
    Clock::duration m_period{};
    Clock::time_point m_deadline{};
};

}
