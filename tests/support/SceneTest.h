#pragma once

#include "TempDir.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/SaveData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace testing_support {

/// The game headless on `dataDir`: every component type registered and every subsystem added, as the game
/// itself runs.
std::unique_ptr<engine::Engine> MakeHeadlessGame(const std::filesystem::path& dataDir,
                                                 const std::filesystem::path& assetsDir = AssetsDir(),
                                                 std::uint64_t seed = 0);

/// A headless game on a fresh data folder: every component type registered and every subsystem added, as
/// the game itself runs. Load a scene, press controls by object name, step frames, and read what the
/// player would see or what is stored.
class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    /// A fresh game on the same data folder, as after quitting and starting again.
    void RestartGame();
    /// Loads a scene by build index, at the end of one frame.
    void LoadScene(int buildIndex);
    void Step(int frames = 1);
    /// Steps frames of the headless frame time until `seconds` of real game time have passed.
    void Simulate(double seconds);

    /// Puts a finger down on the centre of a laid-out interface object (one finger per object name).
    void Press(const std::string& objectName);
    /// Lifts the finger that `Press` put down for that object.
    void Release(const std::string& objectName);
    /// Press, one frame, release, one frame.
    void Click(const std::string& objectName);
    void SetKey(engine::Key key, bool down) { engine->input().SetKey(key, down); }

    /// An active object by name or "A/B/C" path; fails the test when missing.
    engine::GameObject& Object(const std::string& nameOrPath);
    template <class T>
    T& ComponentOf(const std::string& nameOrPath) {
        T* component = Object(nameOrPath).GetComponent<T>();
        if (!component) {
            throw std::runtime_error("'" + nameOrPath + "' has no component of the wanted type");
        }
        return *component;
    }
    engine::Preferences& prefs() { return engine->preferences(); }

    /// A player past the tutorial, owning every vehicle when asked (an unowned one is ridden as the main bike).
    static game::SaveData TutorialDoneRecord(bool ownEveryVehicle = false);
    /// Saves `record` and holds it in memory, clears the run state a previous case left, and hands over
    /// `level`, `vehicle` and `checkpoint` as the map does; load the level next. False when the save failed.
    bool PrepareLevelStart(const game::SaveData& record, int level, int vehicle, int checkpoint = 0);

    TempDir dataDir;
    /// The game's assets; a test may point a restarted game at a copy with something missing.
    std::filesystem::path assetsDir = AssetsDir();
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;

private:
    engine::Vector2 ScreenPointOf(const std::string& objectName);
    std::map<std::string, int> m_fingers;
    int m_nextFinger = 1;
};

}
