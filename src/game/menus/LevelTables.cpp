/*
 * Swaps in a new rule table, refreshing the flip and time tables along with it.
 */
#include "game/menus/LevelTables.h"

namespace game {

void LevelTables::Use(const LevelRuleTable& rules) {
    FlipNeedLevels = FlipsOf(rules);
    TimeNeedLevel = TimesOf(rules);
    UseLevelRules(rules);
}

void LoadLevelRules(const std::filesystem::path& file) { LevelTables::Use(ReadLevelRules(file)); }

}
