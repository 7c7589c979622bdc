#include "game/state/SaveData.h"

#include <array>

namespace game {

std::vector<Level> SaveData::DefaultLevels() {
    // Required vehicle of levels 1 to 15.
    constexpr std::array<std::int32_t, kLevelCount> kPlayerNeed{0, 0, 4, 4, 4, 1, 4, 4, 1, 2, 4, 4, 2, 3, 3};
    std::vector<Level> levels;
    levels.reserve(kLevelCount);
    for (std::size_t i = 0; i < kLevelCount; ++i) {
        levels.emplace_back(i == 0, false, TimeSpan{0}, 0, 0, false, false, false, false, kPlayerNeed[i]);
    }
    return levels;
}

} // namespace game
