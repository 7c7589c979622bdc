#pragma once

#include "game/state/TimeSpan.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

/// The rules of one level, as assets/data/levels.json gives them.
struct LevelRule {
    int level = 0;
    /// Shown on the level's sign.
    std::string name;
    /// The look its course uses (content/themes/).
    std::string theme;
    TimeSpan timeLimit{0};
    std::int32_t minFlips = 0;
    /// The vehicle number (0-3) that must finish the level, or 4 for any vehicle.
    std::int32_t requiredVehicle = 4;
    /// The level's music loop, relative to the assets folder.
    std::string music;
};

inline constexpr std::size_t kRuleLevelCount = 15;
using LevelRuleTable = std::array<LevelRule, kRuleLevelCount>;

/// The rules the game was made with; used when the data file cannot be.
LevelRuleTable BuiltInLevelRules();

/// The rules in `file` (the format of assets/data/levels.json): all 15 levels, each once. A missing, unreadable
/// or damaged file, or any entry out of its domain, gives a log line naming the file and the fault, and the
/// built-in rules.
LevelRuleTable ReadLevelRules(const std::filesystem::path& file);

/// The rules in use: the built-in ones until UseLevelRules.
const LevelRuleTable& CurrentLevelRules();
void UseLevelRules(const LevelRuleTable& rules);

} // namespace game
