#pragma once

#include "game/state/Level.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

/// The progress record that the save file holds. A default-built record is a fresh install's.
struct SaveData {
    static constexpr std::size_t kLevelCount = 15;
    /// PlayerNeed value meaning that any vehicle may finish the level.
    static constexpr std::int32_t kAnyVehicle = 4;

    /// The fresh table: level 1 unlocked, each level's required vehicle.
    static std::vector<Level> DefaultLevels();

    /// Kept in the file only; the game tracks the level in the preference key "CurrentLevel".
    std::int32_t CurrentLevel = 1;
    /// The star currency.
    std::int32_t TotalStars = 0;
    /// Hearts; one pays for a continue.
    std::int32_t TotalHeart = 0;
    bool isBatmanUnlock = false;
    bool isGhostRiderUnlock = false;
    bool isVespaUnLock = false;
    bool isTutorialComplete = false;
    /// Entry i is level i + 1; always kLevelCount entries.
    std::vector<Level> levels = DefaultLevels();

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

} // namespace game
