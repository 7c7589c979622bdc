#include "game/state/SaveData.h"

#include "game/state/LevelRules.h"

namespace game {

std::vector<Level> SaveData::DefaultLevels() {
    // Each level's required vehicle comes from the level rules.
    const LevelRuleTable& rules = CurrentLevelRules();
    std::vector<Level> levels;
    levels.reserve(kLevelCount);
    for (std::size_t i = 0; i < kLevelCount; ++i) {
        levels.emplace_back(i == 0, false, TimeSpan{0}, 0, 0, false, false, false, false, rules[i].requiredVehicle);
    }
    return levels;
}

} // namespace game
