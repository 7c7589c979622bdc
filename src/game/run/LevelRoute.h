#pragma once

#include "engine/core/Engine.h"

#include <string_view>

namespace game {

/// What is known about a level when a road into it is taken.
struct LevelRoadFacts {
    bool tutorialComplete = false;
    bool unlocked = false;
    /// Its scene is in the build and can be opened.
    bool built = false;
};

/// The one rule for every road into a level: the tutorial first until it is complete or skipped, the map
/// for a level that is locked or whose scene is not built, else the level itself. `buildIndex` values that
/// are no level pass unchanged.
int RouteIntoLevel(int buildIndex, const LevelRoadFacts& facts);

/// Level scenes are the build indices 1-15, level n being scene n.
bool IsLevelScene(int buildIndex);

/// A level that can be started now: unlocked in the record and its scene built.
bool LevelPlayable(engine::Engine& engine, int level);

/// RouteIntoLevel with the facts of the live game (the record, the build list); a road turned away is
/// logged with `reader`.
int RouteIntoLevel(engine::Engine& engine, int buildIndex, std::string_view reader);

}
