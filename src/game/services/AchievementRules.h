#pragma once

#include "game/services/AchievementNames.h"
#include "game/state/SaveData.h"

#include <array>
#include <cstdint>

namespace game {

/// What the achievement conditions look at.
struct AchievementInputs {
    /// Launches counted in "TotalRun" when the game-services component started.
    std::int32_t gameRun = 0;
    const SaveData& save;
};

/// One row of the grant table: the achievement (and its preference mark) and its condition.
struct AchievementRule {
    AchievementNames achievement;
    bool (*holds)(const AchievementInputs& inputs);
};

/// The grant table in the order the rules are examined every frame.
const std::array<AchievementRule, kAchievementCount>& AchievementRules();

}
