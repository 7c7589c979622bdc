#pragma once

#include "game/ghosts/RunFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// The gap to the ghost at a gate, as the label shows it: "−0.42 s" when ahead of the ghost, "+1.10 s"
/// when behind; hundredths of a second, rounded.
std::string GapText(std::int64_t gapTicks);
/// Ahead of the ghost (green) rather than behind it (red).
inline bool GapIsAhead(std::int64_t gapTicks) {
    return gapTicks < 0;
}

/// The player's clock minus the ghost's at the `gateIndex`-th gate passed (0-based), ticks; empty when the
/// ghost passed fewer gates.
std::optional<std::int64_t> GapAtGate(const RunRecord& ghost, std::size_t gateIndex,
                                      std::int64_t playerClock);

} // namespace game
