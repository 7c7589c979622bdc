#pragma once

#include "engine/core/PreferenceRecords.h"
#include "engine/core/Ref.h"
#include "sdk/gameservices/GameServices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}

namespace sdk::gameservices {

class UnlockToast;

/// Asset paths of the local service's screen prefabs.
struct LocalScreens {
    std::string achievements = "prefabs/ui/achievements_screen.json";
    std::string leaderboards = "prefabs/ui/leaderboard_screen.json";
    std::string unlockToast = "prefabs/ui/achievement_toast.json";
};

/// The desktop's game services: the player is signed in as the local profile; unlocks and posted scores are
/// kept with their time in the preference database's own tables; the platform screens are the game's own
/// prefabs, opened over whatever scene runs. Answers come at once.
class LocalGameServices : public GameServices {
public:
    using Clock = std::function<std::int64_t()>;

    /// Records go to `databaseFile` (the preference database); without a usable file the service still
    /// answers, with failures, and nothing is kept.
    LocalGameServices(engine::Engine& engine, const std::filesystem::path& databaseFile, LocalScreens screens = {});
    ~LocalGameServices() override;

    /// Seconds since 1970-01-01 UTC for every new record; the system clock unless a test sets one.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    /// Signs the local profile out (a sign-in brings it back), as settings and tests do.
    void SignOut() { m_signedIn = false; }

    bool IsSignedIn() const override { return m_signedIn; }
    void SignIn(SignInDone done) override;
    void SubmitAchievement(const std::string& achievementId, SubmitDone done) override;
    void SubmitScore(std::int64_t score, const std::string& leaderboardId, SubmitDone done) override;
    void ShowAchievements() override;
    void ShowLeaderboards() override;

    /// What the screens show.
    std::vector<engine::PreferenceRecords::Unlock> Unlocks() const;
    std::vector<engine::PreferenceRecords::Score> Scores(const std::string& leaderboardId) const;

private:
    void Open(const std::string& prefab);
    void ToastUnlock(const std::string& achievementId);

    engine::Engine& m_engine;
    std::unique_ptr<engine::PreferenceRecords> m_records;
    LocalScreens m_screens;
    Clock m_clock;
    bool m_signedIn = true;
    engine::Ref<engine::GameObject> m_openScreen;
    engine::Ref<UnlockToast> m_toast;
};

}
