// Scene changes drawn in a real window: no frame of a transition may be a single colour (a blank cover);
// the loading screen is on screen from the start. With STUNTLINE_SCREENSHOTS set to a folder, the
// plainest frame of each transition is written there as a PNG file to look at.

#include "WindowedGame.h"

#include "game/run/LevelManager.h"

#include <gtest/gtest.h>

namespace {

using game::LevelManager;

class TransitionFramesTest : public testing_support::WindowedGame {
protected:
    TransitionFramesTest() : WindowedGame(480, 270) {}
    void TearDown() override {
        WindowedGame::TearDown();
        LevelManager::Instanse = nullptr;
    }

    /// Runs a transition to `scene` to its end and a little past it; the fewest colours of any frame.
    std::size_t Plainest(int scene, const std::string& name) {
        LevelManager* manager = LevelManager::Instanse;
        EXPECT_NE(manager, nullptr);
        if (!manager) {
            return 0;
        }
        manager->LoadScreen(scene);
        std::size_t fewest = SIZE_MAX;
        const auto look = [&] {
            const std::size_t colours = ColoursOnScreen(5);
            if (colours < fewest) {
                fewest = colours;
                SaveShot("transition_" + name);
            }
        };
        for (int i = 0; i < 30 * 8 && manager->isLoading(); ++i) {
            game->Tick(1.0 / 30.0);
            look();
        }
        EXPECT_FALSE(manager->isLoading()) << name;
        for (int i = 0; i < 30; ++i) {
            game->Tick(1.0 / 30.0);
            look();
        }
        return fewest;
    }
};

TEST_F(TransitionFramesTest, NoFrameOfAnyTransitionIsASingleColour) {
    game->scenes().LoadScene(19);
    game->Tick(1.0 / 30.0);
    game->Tick(1.0 / 30.0);
    // The first change shows the loading panel; the later ones only the cover.
    const std::pair<int, const char*> route[] = {{17, "home_to_map"}, {16, "map_to_showroom"},
                                                 {19, "showroom_to_home"}, {1, "home_to_level"}};
    for (const auto& [scene, name] : route) {
        SCOPED_TRACE(name);
        EXPECT_GT(Plainest(scene, name), 2u);
    }
}

}
