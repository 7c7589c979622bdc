/*
 * Clamps a stored level number into the range of the level tables and logs a warning when that
 * changes it: 0 becomes 1, 20 becomes 15, and 7 passes silently.
 */
#include "game/run/LevelNumber.h"

#include "engine/core/Log.h"
#include "game/menus/LevelTables.h"

#include <algorithm>
#include <string>

namespace game {

int ClampLevelNumber(int level, std::string_view reader) {
    const int clamped = std::clamp(level, 1, LevelTables::kLevelCount);
    if (clamped != level) {
        engine::Log::Warning(std::string(reader) + ": \"CurrentLevel\" " + std::to_string(level) +
                             " is outside 1-" + std::to_string(LevelTables::kLevelCount) + "; using level " +
                             std::to_string(clamped));
    }
    return clamped;
}

}
