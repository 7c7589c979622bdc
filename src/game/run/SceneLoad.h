#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The scene-flow buttons of level and menu scenes, on the interface root tagged "Canvas": every transition
/// between scenes that a panel or menu offers, with the run values each one resets, and the retry, win and
/// game-over panels of a level. Transitions through the loading screen go to LevelManager::Instanse.
class SceneLoad : public engine::Component {
public:
    /// The next map scene starts the level in "CurrentLevel" by itself. Class-wide.
    static inline bool quickMap = false;

    // Build indices of the scenes the transitions lead to.
    static constexpr int kStartupScene = 0;
    static constexpr int kVehicleScene = 16;
    static constexpr int kMapScene = 17;
    static constexpr int kQuickMapScene = 18;
    static constexpr int kHomeScene = 19;
    static constexpr int kTutorialScene = 20;

    static void Describe(engine::TypeBuilder<SceneLoad>& type);

    /// The game is paused by Pause() (time scale 0).
    bool isPause = false;
    /// "CurrentLevel" as read at start.
    int CurrentLevel = 1;
    engine::Ref<engine::GameObject> Win;
    engine::Ref<engine::GameObject> Over;
    engine::Ref<engine::GameObject> Retry;
    /// The finish panel that the rider-body trigger shows with Win or Over.
    engine::Ref<engine::GameObject> LevelDetails;

    /// Time scale 0 when not paused, 1 when paused; then isPause flips.
    void Pause();
    /// Clears Stars, Flips and "Checkpoint" and loads the active scene again at once.
    void Reload();
    /// Time scale 1, then the rider body's quick crash routine, if there is a rider body.
    void Die();
    void MainLoading();
    void HomeLoad();
    void MapLoad();
    void PlayerLoad();
    void WinGame();
    /// The run ended without a checkpoint: clears the run and shows Over.
    void GameOver();
    /// A checkpoint was passed: shows Retry.
    void RetryGame();
    /// Hides Retry and loads the active scene again, keeping "Checkpoint", Stars and Flips.
    void RetryFromCheckpoint();
    /// To the vehicle selection, or to the tutorial while it is not complete.
    void Loading();
    /// The next level (a random one after the last) through the quick map.
    void NextLevel();
    void OpenLeaderBoard();
    void OpenAcchivements();
    void TutorialComplete();
    void Spin();
    /// Applies "Music" and "Sound" to the loaded scenes (ApplyAudioPreferences).
    void MusicCheck();

protected:
    void Start() override;

private:
    /// Through the loading screen; at once, with a log line, when there is no LevelManager.
    void LoadingScreenTo(int buildIndex);
    void ReloadActiveScene();
    static void ClearRun();
    /// A transition runs, so the order from this scene is dropped (logged): a late tap must not act on
    /// the scene being left, nor start a second transition.
    static bool Leaving(const char* operation);
};

}
