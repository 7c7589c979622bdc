#pragma once

#include "engine/core/Subsystem.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sdk::gameservices {

/// What the platform answers to a submission.
enum class ResultCode { NotLoggedIn, Success, AchievementSubmitFailed, AchievementAlreadySubmitted, ScoreSubmitFailed };

/// The code's name as logs show it, e.g. "AchievementSubmitFailed".
const char* ResultCodeName(ResultCode code);

/// Reports whether the sign-in flow signed a player in.
using SignInDone = std::function<void(bool success)>;
/// Reports the outcome of a submission; `success` is true only with ResultCode::Success.
using SubmitDone = std::function<void(bool success, ResultCode code)>;

/// The phone's game-services platform: player sign-in, achievements, leaderboards and the platform's own
/// screens. Added to the engine as a subsystem, so components find it with GetSubsystem<GameServices>();
/// achievements and leaderboards go by their platform identifiers. A callback may come at once or frames
/// later, and never after the service is gone; an empty callback is allowed.
class GameServices : public engine::Subsystem {
public:
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(SignInDone done) = 0;
    virtual void SubmitAchievement(const std::string& achievementId, SubmitDone done) = 0;
    virtual void SubmitScore(std::int64_t score, const std::string& leaderboardId, SubmitDone done) = 0;
    /// Opens the platform's achievements screen over the game.
    virtual void ShowAchievements() = 0;
    /// Opens the platform's leaderboards screen over the game.
    virtual void ShowLeaderboards() = 0;
};

}
