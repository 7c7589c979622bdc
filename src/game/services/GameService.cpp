/*
 * Keeps one component alive across scenes that signs the player in and turns progress into
 * platform achievements. Start reads the launch count once; Update then walks the rule table while
 * the player is signed in, with one preference per achievement recording what was granted. Screen
 * requests and submissions by index are dropped without a sign-in.
 */
#include "game/services/GameService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/AchievementRules.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "sdk/gameservices/GameServices.h"

#include <string>

namespace game {

namespace {

using sdk::gameservices::ResultCode;
using sdk::gameservices::ResultCodeName;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void SignInResult(bool success) { engine::Log::Info(std::string("Login success: ") + TrueFalse(success)); }

// A failure writes two log lines, the error and then the common result. Nothing is retried here,
// and the preference mark stays set.
void AchievementResult(bool success, ResultCode code) {
    if (!success) {
        engine::Log::Error(std::string("Achivement failed to submit: ") + ResultCodeName(code));
    }
    engine::Log::Info(std::string("Submit achievement result: ") + TrueFalse(success) + " message:" +
                      ResultCodeName(code));
}

}

engine::Ref<GameService> GameService::Instance;

void GameService::Describe(engine::TypeBuilder<GameService>& type) {
    type.Field("GameRun", &GameService::GameRun)
        .Method("Login", &GameService::Login)
        .Method("ShowLeaderBoard", &GameService::ShowLeaderBoard)
        .Method("ShowAcchivements", &GameService::ShowAcchivements)
        .Method("SubmitAchivements", &GameService::SubmitAchivements);
}

void GameService::Awake() {
    if (Instance && Instance.get() != this) {
        // The mark keeps Start and Update from working in a copy that has asked for its own
        // removal.
        m_duplicate = true;
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void GameService::Start() {
    if (m_duplicate) {
        return;
    }
    // `platform` stays in scope in the else branch, which can so tell a missing platform from a
    // player already signed in.
    if (auto* platform = Platform(); platform && !platform->IsSignedIn()) {
        platform->SignIn(SignInResult);
    } else if (!platform) {
        engine::Log::Warning("GameService: no game-services platform; achievements wait unsubmitted");
    }
    const auto all = AllAchievements();
    allAchievements.assign(all.begin(), all.end());
    // Read once, so the launch rules use this value until the component starts again. A missing
    // count reads as 0, which meets none of them.
    GameRun = engine().preferences().GetInt(prefs::kTotalRun, 0);
}

void GameService::Update() {
    // Nothing is marked before sign-in, so achievements earned until then are granted in the first
    // update after it.
    if (m_duplicate || !SignedIn()) {
        return;
    }
    // The preference store answers from memory; a frame costs at most nineteen map look-ups and four
    // level records, and a granted mark skips its condition.
    engine::Preferences& preferences = engine().preferences();
    const AchievementInputs inputs{GameRun, DataStore::saveData};
    for (const AchievementRule& rule : AchievementRules()) {
        const std::string key = AchievementName(rule.achievement);
        if (preferences.GetInt(key, 0) == 0 && rule.holds(inputs)) {
            // The mark comes first, so a submission that fails or never answers is not repeated.
            preferences.SetInt(key, 1);
            Submit(rule.achievement);
        }
    }
}

void GameService::Login() {
    if (auto* platform = Platform(); platform && !platform->IsSignedIn()) {
        // Unlike the sign-in in Start, this one passes no callback, so its result is not logged
        // here.
        platform->SignIn(nullptr);
    }
}

void GameService::ShowLeaderBoard() {
    // SignedIn also establishes that the platform exists, which is why the pointer is used without
    // a test.
    if (SignedIn()) {
        Platform()->ShowLeaderboards();
    }
}

void GameService::ShowAcchivements() {
    if (SignedIn()) {
        Platform()->ShowAchievements();
    }
}

void GameService::SubmitAchivements(int indexNumberAchievements) {
    // Until Start has filled the list every index is refused; afterwards 0 to 18 are accepted.
    if (indexNumberAchievements < 0 || static_cast<std::size_t>(indexNumberAchievements) >= allAchievements.size()) {
        engine::Log::Warning("GameService.SubmitAchivements: no achievement at index " +
                             std::to_string(indexNumberAchievements));
        return;
    }
    // This path neither reads nor sets the preference mark, so Update still goes by its own
    // record.
    if (SignedIn()) {
        Submit(allAchievements[static_cast<std::size_t>(indexNumberAchievements)]);
    }
}

sdk::gameservices::GameServices* GameService::Platform() const {
    return engine().GetSubsystem<sdk::gameservices::GameServices>();
}

bool GameService::SignedIn() const {
    const auto* platform = Platform();
    return platform && platform->IsSignedIn();
}

// Callers must check SignedIn first, because the platform pointer is not tested here.
void GameService::Submit(AchievementNames achievement) {
    Platform()->SubmitAchievement(AchievementName(achievement), AchievementResult);
}

}
