/*
 * Plays a scripted platform: each request is recorded, its outcome is fixed from the script at the
 * time of the call, and its callback is either run at once or queued until released.
 */
#include "sdk/gameservices/FakeGameServices.h"

#include <utility>

namespace sdk::gameservices {

void FakeGameServices::Answer() {
    // The queue is emptied before the callbacks run, so a request held during one of them waits
    // for the next Answer instead of changing the list being walked.
    std::vector<std::function<void()>> held = std::move(m_held);
    m_held.clear();
    for (auto& answer : held) {
        answer();
    }
}

void FakeGameServices::Deliver(std::function<void()> answer) {
    if (answerAtOnce) {
        answer();
    } else {
        m_held.push_back(std::move(answer));
    }
}

void FakeGameServices::SignIn(SignInDone done) {
    ++signIns;
    const bool success = signInSucceeds;
    Deliver([this, success, done = std::move(done)] {
        // Changes only on delivery, and a failed flow does not sign out a player already in.
        m_signedIn = m_signedIn || success;
        if (done) {
            done(success);
        }
    });
}

void FakeGameServices::SubmitAchievement(const std::string& achievementId, SubmitDone done) {
    submittedAchievements.push_back(achievementId);
    ResultCode code = m_signedIn ? achievementAnswer : ResultCode::NotLoggedIn;
    // An entry for this achievement overrides the general answer, but being signed out overrides
    // both.
    if (auto found = achievementAnswers.find(achievementId); m_signedIn && found != achievementAnswers.end()) {
        code = found->second;
    }
    Deliver([code, done = std::move(done)] {
        if (done) {
            done(code == ResultCode::Success, code);
        }
    });
}

void FakeGameServices::SubmitScore(std::int64_t score, const std::string& leaderboardId, SubmitDone done) {
    submittedScores.push_back({score, leaderboardId});
    const ResultCode code = m_signedIn ? scoreAnswer : ResultCode::NotLoggedIn;
    Deliver([code, done = std::move(done)] {
        if (done) {
            done(code == ResultCode::Success, code);
        }
    });
}

}
