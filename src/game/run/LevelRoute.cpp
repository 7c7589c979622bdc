/*
 * Decides which scene a request for a level really opens. The RouteIntoLevel that takes the engine
 * gathers the facts from the save record and the build list, lets the overload on plain facts
 * decide, then logs a detour. Scene numbers that are no level return early in both.
 */
#include "game/run/LevelRoute.h"

#include "engine/core/Log.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"

#include <string>

namespace game {

namespace {

constexpr int kFirstLevelScene = 1;
constexpr int kLastLevelScene = 15;

}

bool IsLevelScene(int buildIndex) {
    return buildIndex >= kFirstLevelScene && buildIndex <= kLastLevelScene;
}

int RouteIntoLevel(int buildIndex, const LevelRoadFacts& facts) {
    if (!IsLevelScene(buildIndex)) {
        return buildIndex;
    }
    // Tested first, so even a locked level leads to the tutorial while that is incomplete.
    if (!facts.tutorialComplete) {
        return SceneLoad::kTutorialScene;
    }
    if (!facts.unlocked || !facts.built) {
        return SceneLoad::kMapScene;
    }
    return buildIndex;
}

bool LevelPlayable(engine::Engine& engine, int level) {
    const auto& levels = DataStore::saveData.levels;
    // The range test must come before the lookup, since level n is read at index n - 1.
    const bool unlocked = level >= 1 && level <= static_cast<int>(levels.size()) &&
                          levels[static_cast<std::size_t>(level - 1)].unlocked;
    return unlocked && IsLevelScene(level) && engine.scenes().CanOpen(level);
}

int RouteIntoLevel(engine::Engine& engine, int buildIndex, std::string_view reader) {
    if (!IsLevelScene(buildIndex)) {
        return buildIndex;
    }
    const auto& levels = DataStore::saveData.levels;
    LevelRoadFacts facts;
    facts.tutorialComplete = DataStore::saveData.isTutorialComplete;
    // IsLevelScene has already ruled out numbers below 1; a level past the end of the record
    // counts as locked.
    facts.unlocked = buildIndex <= static_cast<int>(levels.size()) &&
                     levels[static_cast<std::size_t>(buildIndex - 1)].unlocked;
    facts.built = engine.scenes().CanOpen(buildIndex);
    const int to = RouteIntoLevel(buildIndex, facts);
    if (to == SceneLoad::kMapScene) {
        // The map must not start the same level by itself again.
        SceneLoad::quickMap = false;
    }
    if (to == SceneLoad::kTutorialScene) {
        engine::Log::Info(std::string(reader) + ": the tutorial comes before level " + std::to_string(buildIndex));
    } else if (to != buildIndex) {
        engine::Log::Warning(std::string(reader) + ": level " + std::to_string(buildIndex) +
                             (facts.built ? " is locked" : " is not built") + "; back to the map");
    }
    return to;
}

}
