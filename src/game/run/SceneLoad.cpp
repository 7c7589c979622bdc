/*
 * Carries out the scene-flow buttons: pausing, dying, reloading, moving to another scene and
 * showing the result panels. Most operations that leave the scene first ask Leaving whether a
 * transition already runs, then reset the state that must not follow the player, and end in
 * LoadingScreenTo or ReloadActiveScene. That state lives outside the scene, in GameManage's
 * statics, quickMap, the time scale and the checkpoint preference, so each operation has to choose
 * what it clears.
 */
#include "game/run/SceneLoad.h"

#include "engine/core/Log.h"
#include "game/menus/LevelTables.h"
#include "game/run/AudioPreferences.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/GameServiceScreens.h"
#include "game/run/LevelManager.h"
#include "game/run/LevelNumber.h"
#include "game/run/OptionalRefs.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

/// Starts the quick crash routine of the rider body's BodyTrigger through its registered operation.
void StartFastGameOver(engine::Engine& engine, engine::GameObject& body) {
    // The call goes through the registry by name, so renaming the type or the method there ends in
    // the warning below instead of a build error.
    const engine::ComponentType* type = engine.registry().Find("BodyTrigger");
    const engine::MethodInfo* method = type ? type->FindMethod("GameOverFast") : nullptr;
    if (!method) {
        engine::Log::Warning("SceneLoad.Die: no registered BodyTrigger.GameOverFast to call");
        return;
    }
    for (const auto& component : body.components()) {
        if (component->typeName() == "BodyTrigger") {
            method->invoke(*component, {});
            return;
        }
    }
}

}

void SceneLoad::Describe(engine::TypeBuilder<SceneLoad>& type) {
    type.Field("isPause", &SceneLoad::isPause)
        .Field("CurrentLevel", &SceneLoad::CurrentLevel)
        .Field("Win", &SceneLoad::Win)
        .Field("Over", &SceneLoad::Over)
        .Field("Retry", &SceneLoad::Retry)
        .Field("LevelDetails", &SceneLoad::LevelDetails)
        .Method("Pause", &SceneLoad::Pause)
        .Method("Reload", &SceneLoad::Reload)
        .Method("Die", &SceneLoad::Die)
        .Method("MainLoading", &SceneLoad::MainLoading)
        .Method("HomeLoad", &SceneLoad::HomeLoad)
        .Method("MapLoad", &SceneLoad::MapLoad)
        .Method("PlayerLoad", &SceneLoad::PlayerLoad)
        .Method("WinGame", &SceneLoad::WinGame)
        .Method("GameOver", &SceneLoad::GameOver)
        .Method("RetryGame", &SceneLoad::RetryGame)
        .Method("RetryFromCheckpoint", &SceneLoad::RetryFromCheckpoint)
        .Method("Loading", &SceneLoad::Loading)
        .Method("NextLevel", &SceneLoad::NextLevel)
        .Method("OpenLeaderBoard", &SceneLoad::OpenLeaderBoard)
        .Method("OpenAcchivements", &SceneLoad::OpenAcchivements)
        .Method("TutorialComplete", &SceneLoad::TutorialComplete)
        .Method("Spin", &SceneLoad::Spin)
        .Method("MusicCheck", &SceneLoad::MusicCheck);
}

void SceneLoad::Start() {
    if (engine().application().isMobilePlatform()) {
        engine().application().SetTargetFrameRate(300);
    }
    CurrentLevel = engine().preferences().GetInt(prefs::kCurrentLevel, 1);
    MusicCheck();
}

// Callers must return at once on true, before they change any state, or a late tap would alter the
// run while the next scene loads.
bool SceneLoad::Leaving(const char* operation) {
    if (!LevelManager::TransitionRunning()) {
        return false;
    }
    engine::Log::Info(std::string("SceneLoad.") + operation + ": ignored, the scene is being left");
    return true;
}

// Both counts are static and outlive the scene; without this the next run would start with the old
// ones.
void SceneLoad::ClearRun() {
    GameManage::Stars = 0;
    GameManage::Flips = 0;
}

void SceneLoad::LoadingScreenTo(int buildIndex) {
    if (LevelManager::Instanse) {
        LevelManager::Instanse->LoadScreen(buildIndex);
        return;
    }
    // This direct load also skips the level route check that LoadScreen applies.
    engine::Log::Warning("SceneLoad: no loading screen (LevelManager); loading scene " +
                         std::to_string(buildIndex) + " at once");
    engine().scenes().LoadScene(buildIndex);
}

// Loads directly, without the loading screen, so no transition runs and TransitionRunning stays
// false.
void SceneLoad::ReloadActiveScene() {
    const engine::Scene* scene = engine().scenes().activeScene();
    if (!scene || scene->buildIndex() < 0) {
        engine::Log::Error("SceneLoad: the active scene has no build index to load again");
        return;
    }
    engine().scenes().LoadScene(scene->buildIndex());
}

void SceneLoad::Pause() {
    // The scale follows the old value of isPause, so the flip has to come after it: from false,
    // time stops and isPause becomes true.
    engine().time().SetTimeScale(isPause ? 1.0f : 0.0f);
    isPause = !isPause;
}

void SceneLoad::Reload() {
    if (Leaving("Reload")) {
        return;
    }
    ClearRun();
    engine().time().SetTimeScale(1.0f);
    // Checkpoint 0 makes this a restart from the beginning, unlike RetryFromCheckpoint, which
    // keeps the stored number.
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    ReloadActiveScene();
}

void SceneLoad::Die() {
    if (Leaving("Die")) {
        return;
    }
    // A pause leaves the time scale at 0, so it is put back before the crash routine starts.
    engine().time().SetTimeScale(1.0f);
    if (engine::GameObject* body = engine().FindWithTag("MainBody")) {
        StartFastGameOver(engine(), *body);
    }
}

// Unlike HomeLoad and MapLoad, this leaves the run's stars and flips and quickMap untouched.
void SceneLoad::MainLoading() {
    if (Leaving("MainLoading")) {
        return;
    }
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    LoadingScreenTo(kStartupScene);
}

void SceneLoad::HomeLoad() {
    if (Leaving("HomeLoad")) {
        return;
    }
    ClearRun();
    quickMap = false;
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    LoadingScreenTo(kHomeScene);
}

void SceneLoad::MapLoad() {
    if (Leaving("MapLoad")) {
        return;
    }
    ClearRun();
    // quickMap is static, so a value left by NextLevel would otherwise still be set when the map
    // opens.
    quickMap = false;
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    LoadingScreenTo(kMapScene);
}

void SceneLoad::PlayerLoad() {
    if (Leaving("PlayerLoad")) {
        return;
    }
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    LoadingScreenTo(kVehicleScene);
}

// Stars and flips are kept, whereas GameOver clears them. Neither loads a scene, so neither asks
// Leaving.
void SceneLoad::WinGame() {
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    SetObjectActive(Win, true);
}

void SceneLoad::GameOver() {
    ClearRun();
    quickMap = false;
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    SetObjectActive(Over, true);
}

void SceneLoad::RetryGame() {
    SetObjectActive(Retry, true);
}

// Stars, flips and the checkpoint preference survive the reload, so the run goes on with what it
// had. The time scale is not touched either.
void SceneLoad::RetryFromCheckpoint() {
    if (Leaving("RetryFromCheckpoint")) {
        return;
    }
    SetObjectActive(Retry, false);
    ReloadActiveScene();
}

void SceneLoad::Loading() {
    if (Leaving("Loading")) {
        return;
    }
    engine().time().SetTimeScale(1.0f);
    quickMap = false;
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    // Until the tutorial is complete this button leads there instead of to the vehicle scene.
    LoadingScreenTo(DataStore::saveData.isTutorialComplete ? kVehicleScene : kTutorialScene);
}

void SceneLoad::NextLevel() {
    if (Leaving("NextLevel")) {
        return;
    }
    ClearRun();
    // The stored number is clamped first, so a damaged value of 40 counts as level 15.
    const int current =
        ClampLevelNumber(engine().preferences().GetInt(prefs::kCurrentLevel, 1), "SceneLoad.NextLevel");
    // Level 7 is followed by 8. After level 15 there is no next one, so a random level is drawn,
    // which can be 15 again.
    const int next = current <= LevelTables::kLevelCount - 1
                         ? current + 1
                         : engine().random().Range(1, LevelTables::kLevelCount + 1);
    // Stored before the scene changes, because the next scene's SceneLoad reads the preference in
    // Start; the CurrentLevel field here keeps the old number.
    engine().preferences().SetInt(prefs::kCurrentLevel, next);
    // Set for the scene loaded next. The engine overload of RouteIntoLevel clears it again when it
    // turns a level away to the map, which stops the same level from being started over and over.
    quickMap = true;
    LoadingScreenTo(kQuickMapScene);
}

void SceneLoad::OpenLeaderBoard() {
    if (auto* service = FindTagged<GameServiceScreens>(engine(), "GameService")) {
        service->ShowLeaderBoard();
    }
}

void SceneLoad::OpenAcchivements() {
    if (auto* service = FindTagged<GameServiceScreens>(engine(), "GameService")) {
        service->ShowAcchivements();
    }
}

// Only moves on to the vehicle scene: isTutorialComplete in the save record is not set here.
void SceneLoad::TutorialComplete() {
    if (Leaving("TutorialComplete")) {
        return;
    }
    quickMap = false;
    LoadingScreenTo(kVehicleScene);
}

// Goes to the map as MapLoad does, but leaves the run's counts, quickMap, the time scale and the
// checkpoint as they are.
void SceneLoad::Spin() {
    if (Leaving("Spin")) {
        return;
    }
    LoadingScreenTo(kMapScene);
}

// Start calls this for every scene with a SceneLoad, and it is registered as an operation so that
// scene objects can call it too.
void SceneLoad::MusicCheck() {
    ApplyAudioPreferences(engine());
}

}
