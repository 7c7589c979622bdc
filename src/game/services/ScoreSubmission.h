#pragma once

#include "game/services/AchievementNames.h"
#include "sdk/gameservices/GameServices.h"

#include <cstdint>

namespace engine {
class Engine;
}

namespace game {

/// Posts a score to a leaderboard through the game-services platform; without a platform nothing is
/// posted and `done` is not called.
void SubmitScore(engine::Engine& engine, std::int64_t score, LeaderboardNames board,
                 sdk::gameservices::SubmitDone done);

}
