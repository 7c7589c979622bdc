#include "game/run/RunClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

namespace game {

TimeSpan RunTimeFromSeconds(double seconds) {
    // Saturates at the range of 100-ns ticks (a stored clock may hold any time span); NaN reads as zero.
    constexpr double kMaxMilliseconds = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 10'000);
    const double milliseconds = std::isnan(seconds) ? 0.0 : std::clamp(std::round(seconds * 1000.0), -kMaxMilliseconds, kMaxMilliseconds);
    return std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds)));
}

std::string ClockForm(TimeSpan time) {
    // A negative duration shows its magnitude, as the clock never runs backwards.
    const std::uint64_t ticks = time.count() < 0 ? 0 - static_cast<std::uint64_t>(time.count()) : static_cast<std::uint64_t>(time.count());
    const auto hundredths = static_cast<std::int64_t>(ticks / 100'000 % 100);
    const auto totalSeconds = static_cast<std::int64_t>(ticks / 10'000'000);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(totalSeconds / 60 % 60),
                  static_cast<long long>(totalSeconds % 60), static_cast<long long>(hundredths));
    return text;
}

}
