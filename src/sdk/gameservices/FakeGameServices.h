#pragma once

#include "sdk/gameservices/GameServices.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sdk::gameservices {

/// A game-services platform scripted by tests: whether sign-in succeeds, what each submission answers, and
/// whether answers come at once or wait for Answer(). It records every call.
class FakeGameServices : public GameServices {
public:
    struct Score {
        std::int64_t score;
        std::string leaderboardId;
    };

    // The script.
    /// What the next sign-in flows report.
    bool signInSucceeds = true;
    /// The answer to achievement submissions, unless `achievementAnswers` names the achievement.
    ResultCode achievementAnswer = ResultCode::Success;
    std::map<std::string, ResultCode> achievementAnswers;
    ResultCode scoreAnswer = ResultCode::Success;
    /// When false, callbacks wait until Answer() is called.
    bool answerAtOnce = true;

    // What was asked.
    std::vector<std::string> submittedAchievements;
    std::vector<Score> submittedScores;
    int signIns = 0;
    int achievementScreens = 0;
    int leaderboardScreens = 0;

    /// Signs the player in or out without a sign-in flow, as a returning player or a settings switch would.
    void SetSignedIn(bool signedIn) { m_signedIn = signedIn; }
    /// Delivers the callbacks held back while `answerAtOnce` was false, in the order of the calls.
    void Answer();

    bool IsSignedIn() const override { return m_signedIn; }
    void SignIn(SignInDone done) override;
    void SubmitAchievement(const std::string& achievementId, SubmitDone done) override;
    void SubmitScore(std::int64_t score, const std::string& leaderboardId, SubmitDone done) override;
    void ShowAchievements() override { ++achievementScreens; }
    void ShowLeaderboards() override { ++leaderboardScreens; }

private:
    void Deliver(std::function<void()> answer);

    bool m_signedIn = false;
    std::vector<std::function<void()>> m_held;
};

}
