/*
 * Measures how far the player's clock is from the ghost's at a gate and words that gap for
 * display.
 */
#include "game/ghosts/GhostGap.h"

#include <cstdio>
#include <cstdlib>

namespace game {

std::string GapText(std::int64_t gapTicks) {
    // Adding half a hundredth before dividing rounds to nearest: 4,160,000 ticks give 42, shown as
    // 0.42.
    const std::int64_t hundredths = (std::llabs(gapTicks) + 50'000) / 100'000;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld.%02lld s", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    // U+2212, the typographic minus, as a label on a sign would print it.
    return (GapIsAhead(gapTicks) ? "\u2212" : "+") + std::string(digits);
}

std::optional<std::int64_t> GapAtGate(const RunRecord& ghost, std::size_t gateIndex,
                                      std::int64_t playerClock) {
    std::size_t seen = 0;
    for (const RunEvent& event : ghost.events) {
        // The count moves on for checkpoints alone, since && skips the increment for other events.
        if (event.kind == RunEvent::Kind::Checkpoint && seen++ == gateIndex) {
            return playerClock - event.clock;
        }
    }
    return std::nullopt;
}

} // namespace game
