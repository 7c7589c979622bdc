#include "game/run/RunClock.h"

#include <cmath>
#include <cstdio>

namespace game {

TimeSpan RunTimeFromSeconds(double seconds) {
    const double milliseconds = std::round(seconds * 1000.0);
    return std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds)));
}

std::string ClockForm(TimeSpan time) {
    // A negative duration shows its magnitude, as the clock never runs backwards.
    std::int64_t ticks = time.count() < 0 ? -time.count() : time.count();
    const std::int64_t hundredths = ticks / 100'000 % 100;
    const std::int64_t totalSeconds = ticks / 10'000'000;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(totalSeconds / 60 % 60),
                  static_cast<long long>(totalSeconds % 60), static_cast<long long>(hundredths));
    return text;
}

}
