#pragma once

// The daily-reward day rules over plain data, so that they can be checked without a scene.

#include <chrono>
#include <optional>
#include <string>

namespace game::rewards {

/// A moment on the reward clock; the clock's own zone (the time service's, or UTC for the device).
using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::time_point<Clock, std::chrono::microseconds>;

/// What can be claimed now.
struct DayCheck {
    /// the day that can be claimed, 1 to the number of days; 0 when none
    int availableReward = 0;
    /// the day claimed last; 0 when the sequence starts again
    int lastReward = 0;
};

/// The rules of checking the rewards: `lastRewardTime` empty means no claim yet; `shiftedNow` is the
/// clock's now plus the test shift.
DayCheck CheckDay(const std::optional<TimePoint>& lastRewardTime, int lastReward, TimePoint shiftedNow,
                  int dayCount, bool resetPrize);

/// Time left until the next claim: the last claim plus 24 hours less `shiftedNow`.
std::chrono::microseconds TimeUntilNextClaim(const std::optional<TimePoint>& lastRewardTime,
                                             TimePoint shiftedNow);

/// Rewards below 100 are hearts, 100 and above are stars.
inline bool IsHearts(int amount) { return amount < 100; }

/// The round-trip form "O": "2026-12-25T06:00:00.0000000Z" (UTC, ten-millionths of a second).
std::string FormatRoundTrip(TimePoint moment);
/// Parses exactly the round-trip form: seven fraction digits, then "Z", an offset "+hh:mm"/"-hh:mm" (turned
/// into UTC) or nothing. Empty on any other text.
std::optional<TimePoint> ParseRoundTrip(const std::string& text);

/// "{0:D2}:{1:D2}:{2:D2}" with the whole hours, minutes and seconds of a duration (negative counts as zero).
std::string FormatHms(std::chrono::microseconds duration);

} // namespace game::rewards
