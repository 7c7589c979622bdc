#pragma once

#include "game/state/TimeSpan.h"

#include <string>

namespace game {

/// The run clock's duration from scaled seconds: rounded to whole milliseconds, half away from zero.
TimeSpan RunTimeFromSeconds(double seconds);

/// The clock form "mm:ss.ff": minutes within the hour, seconds, hundredths cut (not rounded).
/// 65.25 s shows as "01:05.25"; 61 minutes show as "01:00.00".
std::string ClockForm(TimeSpan time);

}
