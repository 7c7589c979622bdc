// Scene changes drawn in a real window: no frame of a transition may be a single colour (a blank cover);
// the loading screen is on screen from the start. With STUNTLINE_SCREENSHOTS set to a folder, the
// plainest frame of each transition is written there as a PNG file to look at.

#include "TempDir.h"

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/LevelManager.h"
#include "game/state/DataStore.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

using game::LevelManager;

class TransitionFramesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::platform::WindowSettings settings;
        settings.hidden = true;
        // Small: a few hundred frames on a software rasteriser stay quick.
        settings.width = 480;
        settings.height = 270;
        window = engine::platform::Window::Create(settings);
        if (!window) {
            GTEST_SKIP() << "no GL context here";
        }
        engine::EngineConfig config;
        config.dataDir = data.path();
        config.assetsDir = testing_support::AssetsDir();
        game = std::make_unique<engine::Engine>(config);
        app::RegisterComponents(game->registry());
        game->application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
        app::AddSubsystems(*game, window.get());
        renderer = game->GetSubsystem<engine::Renderer>();
        if (!renderer || renderer->isNull()) {
            GTEST_SKIP() << "the GL renderer could not start";
        }
        game::SaveData record;
        record.isTutorialComplete = true;
        game::DataStore::saveData = record;
        game::Motorcycle_Controller::crash = false;
        game::Motorcycle_Controller::GameStart = false;
    }
    void TearDown() override {
        game.reset();
        LevelManager::Instanse = nullptr;
    }

    /// Distinct colours of the frame on screen, sampled.
    std::size_t Colours() {
        engine::Image frame;
        EXPECT_TRUE(renderer->ReadFrame(frame));
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4 * 5) {
            colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
        }
        return colours.size();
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
            const std::size_t colours = Colours();
            if (colours < fewest) {
                fewest = colours;
                if (const char* dir = std::getenv("STUNTLINE_SCREENSHOTS")) {
                    renderer->SaveScreenshot(std::filesystem::path(dir) / ("transition_" + name + ".png"));
                }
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

    testing_support::TempDir data;
    std::unique_ptr<engine::platform::Window> window;
    std::unique_ptr<engine::Engine> game;
    engine::Renderer* renderer = nullptr;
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
