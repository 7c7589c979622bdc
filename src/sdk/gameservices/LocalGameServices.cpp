/*
 * Answers game-services requests on the spot from a local record store. Submissions pass the
 * sign-in check, then go to the store with a timestamp from the clock, and the store's result
 * decides the code in the answer. A first-time unlock also raises a notice. The screens are
 * prefabs instantiated over the game, which read the records back through the query methods here.
 */
#include "sdk/gameservices/LocalGameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/gameservices/LocalServiceScreens.h"

#include <cctype>
#include <chrono>
#include <utility>

namespace sdk::gameservices {

namespace {

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "MasterBiker" reads "Master Biker" on the toast, as on the achievements screen.
std::string SpacedTitle(const std::string& id) {
    std::string title;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // A space goes only between a lower-case and an upper-case letter, so "ABCRider" stays
        // whole. The casts matter because these character tests are undefined for negative char
        // values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(id[i])) &&
            std::islower(static_cast<unsigned char>(id[i - 1]))) {
            title += ' ';
        }
        title += id[i];
    }
    return title;
}

// Derives the success flag from the code, so the two cannot disagree, and accepts an empty
// callback.
void Answer(const SubmitDone& done, ResultCode code) {
    if (done) {
        done(code == ResultCode::Success, code);
    }
}

}

LocalGameServices::LocalGameServices(engine::Engine& engine, const std::filesystem::path& databaseFile,
                                     LocalScreens screens)
    : m_engine(engine), m_records(engine::PreferenceRecords::Open(databaseFile)), m_screens(std::move(screens)),
      m_clock(SystemSeconds) {}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::SignIn(SignInDone done) {
    m_signedIn = true;
    if (done) {
        done(true);
    }
}

void LocalGameServices::SubmitAchievement(const std::string& achievementId, SubmitDone done) {
    if (!m_signedIn) {
        Answer(done, ResultCode::NotLoggedIn);
        return;
    }
    // Without a record store the unlock is answered as failed rather than dropped silently.
    const auto added = m_records ? m_records->AddUnlock(achievementId, m_clock())
                                 : engine::PreferenceRecords::Added::Failed;
    // A repeated submission is answered as already submitted and shows no second notice.
    if (added == engine::PreferenceRecords::Added::Yes) {
        ToastUnlock(achievementId);
    }
    Answer(done, added == engine::PreferenceRecords::Added::Yes            ? ResultCode::Success
                 : added == engine::PreferenceRecords::Added::AlreadyThere ? ResultCode::AchievementAlreadySubmitted
                                                                           : ResultCode::AchievementSubmitFailed);
}

void LocalGameServices::SubmitScore(std::int64_t score, const std::string& leaderboardId, SubmitDone done) {
    if (!m_signedIn) {
        Answer(done, ResultCode::NotLoggedIn);
        return;
    }
    const std::int64_t now = m_clock();
    if (!m_records || !m_records->AddScore(leaderboardId, score, now)) {
        Answer(done, ResultCode::ScoreSubmitFailed);
        return;
    }
    Answer(done, ResultCode::Success);
}

void LocalGameServices::ShowAchievements() { Open(m_screens.achievements); }

void LocalGameServices::ShowLeaderboards() { Open(m_screens.leaderboards); }

void LocalGameServices::Open(const std::string& prefab) {
    // One screen at a time, as the platform's own screens cover the game.
    if (m_openScreen) {
        m_engine.Destroy(*m_openScreen);
    }
    // The old screen has been given up by now, so if this load fails no screen takes its place.
    engine::PrefabRef screen = m_engine.prefabs().Load(prefab);
    m_openScreen = screen ? m_engine.Instantiate(screen, engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0))
                          : nullptr;
    if (!m_openScreen) {
        engine::Log::Error("game services: the screen " + prefab + " cannot be shown");
    }
}

void LocalGameServices::ToastUnlock(const std::string& achievementId) {
    // A live toast is reused so that its queue shows the notices in turn. It destroys itself when
    // the queue runs out, so this relies on the reference then testing false.
    if (!m_toast) {
        engine::PrefabRef prefab = m_engine.prefabs().Load(m_screens.unlockToast);
        engine::GameObject* toast =
            prefab ? m_engine.Instantiate(prefab, engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0)) : nullptr;
        m_toast = toast ? toast->GetComponent<UnlockToast>() : nullptr;
    }
    // The unlock is already stored, so a missing toast prefab costs only the notice.
    if (m_toast) {
        m_toast->Enqueue(SpacedTitle(achievementId));
    }
}

std::vector<engine::PreferenceRecords::Unlock> LocalGameServices::Unlocks() const {
    // No store reads as no records, so the achievements screen shows every row locked.
    return m_records ? m_records->Unlocks() : std::vector<engine::PreferenceRecords::Unlock>{};
}

std::vector<engine::PreferenceRecords::Score> LocalGameServices::Scores(const std::string& leaderboardId) const {
    return m_records ? m_records->Scores(leaderboardId) : std::vector<engine::PreferenceRecords::Score>{};
}

}
