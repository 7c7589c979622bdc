#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

/// Score submission to the leaderboard, offered by the game-services component on the object tagged
/// "GameService" beside engine::Component; a missing component means nothing is submitted.
class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    /// `done(success, errorName)` is called once the platform answers.
    virtual void ReportScore(std::int64_t score, const std::string& board,
                             std::function<void(bool, const std::string&)> done) = 0;
};

}
