#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A duration in ticks of 100 ns, 64-bit signed: the unit of run times in the save record.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// The invariant constant form: optional "-", optional days and ".", then "hh:mm:ss", then "." and exactly
/// seven fraction digits only when the fraction is not zero. 65.25 s gives "00:01:05.2500000".
std::string FormatTimeSpan(TimeSpan span);

/// Reads the form FormatTimeSpan writes. Also accepts one to seven fraction digits (".25" is a quarter
/// second) and a zero fraction. Empty for any other text, fields out of range (hours 0-23, minutes and
/// seconds 0-59) or a value outside 64-bit ticks.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

} // namespace game
