#pragma once

#include "SceneTest.h"
#include "game/state/SaveData.h"

#include <functional>
#include <string>

namespace engine::ui {
class Text;
}

// The whole game headless on a fresh data folder, with the menu components registered and the class-wide
// run state cleared; scenes come from the real build list.
class MenusWorld : public testing_support::SceneTest {
protected:
    static constexpr int kShowroom = 16;
    static constexpr int kMap = 17;
    static constexpr int kQuickMap = 18;
    static constexpr int kHome = 19;

    MenusWorld();
    ~MenusWorld() override;

    /// A fresh game on the same data folder, the class-wide state cleared again.
    void Restart();
    /// A fresh install's record with the tutorial complete: a returning player who has done the tutorial
    /// and nothing else. A test about a new player writes no record at all (the data folder starts empty).
    static game::SaveData TutorialDoneRecord();
    /// Creates the save store (as the start-up scene does) and saves `record` as the player's file.
    void StartGame(const game::SaveData& record = TutorialDoneRecord());
    /// Loads a scene by build index and runs the frame in which its components start.
    void Open(int buildIndex);

    /// An object of the active scene by path from a root, active or not; fails the test when missing.
    engine::GameObject& Any(const std::string& path);
    const std::string& LabelOf(const std::string& path);
    bool Shown(const std::string& path);
    int ActiveBuildIndex() const;
    /// Frames until `done` holds, at most `limit` seconds; the seconds it took, or -1.
    double SecondsUntil(const std::function<bool()>& done, double limit);
    /// The record as the save file holds it now.
    game::SaveData SavedRecord();

    template <class T> T& On(const std::string& path) {
        T* component = Any(path).GetComponent<T>();
        if (!component) {
            throw std::runtime_error("'" + path + "' has no component of the wanted type");
        }
        return *component;
    }

private:
    void Prepare();
};
