#pragma once

#include "game/state/TimeSpan.h"

#include <array>
#include <cstdint>

namespace game {

/// The level tables, fixed when the program starts; entry n - 1 belongs to level n.
struct LevelTables {
    static constexpr int kLevelCount = 15;
    /// Stars for a successful finish.
    static constexpr std::int32_t LevelCompleteStars = 1000;
    /// Stars for each flip.
    static constexpr std::int32_t FlipStars = 50;
    /// Stars for each checkpoint gate passed.
    static constexpr std::int32_t CheckPintStars = 100;
    /// Flips a successful finish requires.
    static constexpr std::array<std::int32_t, kLevelCount> FlipNeedLevels{1, 0, 1, 2, 2, 4, 2, 0, 1, 0, 4, 0, 1, 1, 5};
    /// Time limit of a successful finish.
    static constexpr std::array<TimeSpan, kLevelCount> TimeNeedLevel{
        std::chrono::seconds(40), std::chrono::seconds(30), std::chrono::seconds(40), std::chrono::seconds(45),
        std::chrono::seconds(40), std::chrono::seconds(50), std::chrono::seconds(50), std::chrono::seconds(40),
        std::chrono::seconds(40), std::chrono::seconds(60), std::chrono::seconds(35), std::chrono::seconds(70),
        std::chrono::seconds(60), std::chrono::seconds(60), std::chrono::seconds(240)};
};

}
