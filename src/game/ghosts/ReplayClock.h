#pragma once

#include <array>
#include <cstdint>

namespace game {

/// The speeds the replay viewer offers, slowest first.
inline constexpr std::array<float, 5> kReplaySpeeds{0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

/// The clock of a replay between the run's first and last sample: advanced by physics steps at a chosen
/// speed, paused, or put anywhere on the run. It stops (paused) at the end.
class ReplayClock {
public:
    /// Both in ticks of 100 ns; `end` below `start` is taken as `start`.
    ReplayClock(std::int64_t start, std::int64_t end);

    /// One physics step of `stepSeconds` of game time has passed; the clock moves speed times as far.
    void Step(float stepSeconds);
    /// Puts the clock at `fraction` (0 to 1, clamped) of the way from start to end.
    void Seek(float fraction);
    /// Plays again from the start when resumed at the end.
    void SetPaused(bool paused);
    /// A speed outside kReplaySpeeds is refused, and the speed stays.
    bool SetSpeed(float speed);

    /// Ticks of 100 ns.
    std::int64_t clock() const { return m_clock; }
    std::int64_t start() const { return m_start; }
    std::int64_t end() const { return m_end; }
    /// 0 at the start, 1 at the end; 1 for a run without length.
    float fraction() const;
    float speed() const { return m_speed; }
    bool paused() const { return m_paused; }

private:
    std::int64_t m_start;
    std::int64_t m_end;
    std::int64_t m_clock;
    float m_speed = 1.0f;
    bool m_paused = false;
};

} // namespace game
