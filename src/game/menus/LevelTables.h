#pragma once

#include "game/state/LevelRules.h"
#include "game/state/TimeSpan.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace game {

/// The level tables, filled from the level rules when the program starts (LoadLevelRules); entry n - 1
/// belongs to level n.
struct LevelTables {
    static constexpr int kLevelCount = 15;

private:
    static std::array<std::int32_t, kLevelCount> FlipsOf(const LevelRuleTable& rules) {
        std::array<std::int32_t, kLevelCount> flips{};
        for (std::size_t i = 0; i < flips.size(); ++i) {
            flips[i] = rules[i].minFlips;
        }
        return flips;
    }
    static std::array<TimeSpan, kLevelCount> TimesOf(const LevelRuleTable& rules) {
        std::array<TimeSpan, kLevelCount> times{};
        for (std::size_t i = 0; i < times.size(); ++i) {
            times[i] = rules[i].timeLimit;
        }
        return times;
    }

public:
    /// Stars for a successful finish.
    static constexpr std::int32_t LevelCompleteStars = 1000;
    /// Stars for each flip.
    static constexpr std::int32_t FlipStars = 50;
    /// Stars for each checkpoint gate passed.
    static constexpr std::int32_t CheckPintStars = 100;
    /// Flips a successful finish requires.
    static inline std::array<std::int32_t, kLevelCount> FlipNeedLevels = FlipsOf(BuiltInLevelRules());
    /// Time limit of a successful finish.
    static inline std::array<TimeSpan, kLevelCount> TimeNeedLevel = TimesOf(BuiltInLevelRules());

    /// Fills the tables (and the rules a fresh save record takes its required vehicles from) from `rules`.
    static void Use(const LevelRuleTable& rules);
};

static_assert(LevelTables::kLevelCount == static_cast<int>(kRuleLevelCount));

/// Reads the level rules file (assets/data/levels.json) and puts its rules in use; a fault is logged and the
/// built-in rules stay.
void LoadLevelRules(const std::filesystem::path& file);

}
