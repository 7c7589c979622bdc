#pragma once

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::ui {
class Text;
}

namespace game {
class GameManage;
class SceneLoad;
}

// A headless game on a fresh data folder with the run components, the UI, tweens and sound, and the test
// build list of tests/data/run (0 start-up, 1-15 a level holding the in-level HUD and the loading screen,
// 16-20 a menu). Frames last 1/60 s on a 1920 x 1080 screen. The class-wide run state starts cleared.
class RunWorld : public ::testing::Test {
protected:
    RunWorld();
    ~RunWorld() override;

    /// Creates the save store (the record a fresh install's) and marks the tutorial complete or not; a test
    /// about a new player passes false or writes no record at all.
    void StartGame(bool tutorialComplete = true);
    /// Stores "CurrentLevel" and loads level scene n at the end of one frame.
    void LoadLevel(int level);
    /// Loads a scene by build index at the end of one frame.
    void LoadScene(int buildIndex);

    void Frames(int frames);
    /// Frames of 1/60 s for `seconds` (rounded to whole frames).
    void Seconds(double seconds);
    /// Frames until `done` holds, at most `limit` seconds; returns the seconds it took, or -1.
    double SecondsUntil(const std::function<bool()>& done, double limit);

    /// The object at a path from the active interface root tagged "Canvas", active or not; fails when
    /// missing.
    engine::GameObject& Ui(const std::string& path);
    const std::string& LabelOf(const std::string& path);
    game::GameManage& Manage();
    game::SceneLoad& Flow();
    /// A finger down and up on the centre of a laid-out object, one frame each, as a player taps.
    void Tap(const std::string& path);

    int ActiveBuildIndex() const;

    testing_support::TempDir dataDir;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;

private:
    int m_nextFinger = 1;
};
