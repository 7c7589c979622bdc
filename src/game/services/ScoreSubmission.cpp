/*
 * Finds the platform and passes it the score, the board's identifier and the callback, which is
 * moved along.
 */
#include "game/services/ScoreSubmission.h"

#include "engine/core/Engine.h"

#include <utility>

namespace game {

void SubmitScore(engine::Engine& engine, std::int64_t score, LeaderboardNames board,
                 sdk::gameservices::SubmitDone done) {
    if (auto* platform = engine.GetSubsystem<sdk::gameservices::GameServices>()) {
        platform->SubmitScore(score, LeaderboardName(board), std::move(done));
    }
}

}
