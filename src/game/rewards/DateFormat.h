#pragma once

#include "game/rewards/DailyRules.h"

#include <optional>
#include <string>

namespace game::rewards {

/// Parses a date text with a custom date-format pattern of the kind time services are described with:
/// "yyyy", "MM", "dd", "HH", "mm", "ss", "f".."fffffff" (exact digits), "F".."FFFFFFF" (up to that many),
/// "K" or "zzz" (an offset "+hh:mm", "Z" or nothing, turned into UTC), 'quoted' and \escaped literals;
/// any other pattern character must appear as itself. Empty when the text does not match.
std::optional<TimePoint> ParseDateWithFormat(const std::string& text, const std::string& format);

} // namespace game::rewards
