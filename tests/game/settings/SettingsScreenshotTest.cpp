// The settings panels and the frame-time display drawn in a real window at a landscape phone's 1280 × 720.
// With STUNTLINE_SCREENSHOTS set to a folder, the frames are written there as PNG files to look at.

#include "WindowedGame.h"

#include "engine/core/Scene.h"
#include "game/settings/PrefabPanel.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

namespace prefs = game::prefs;

class SettingsScreenshotTest : public testing_support::WindowedGame {
protected:
    SettingsScreenshotTest() : WindowedGame(1280, 720) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->Tick(1.0 / 30.0);
        }
    }
    void Show(const std::string& path, bool shown) { game->scenes().activeScene()->Find(path)->SetActive(shown); }
    void Shot(const std::string& name) {
        EXPECT_GT(ColoursOnScreen(7), 100u) << name;
        SaveShot(name);
    }
};

TEST_F(SettingsScreenshotTest, TheSettingsPanelTheGraphicsMenuAndALevelWithTheFrameTime) {
    // Music off, so the shot shows its mark.
    game->preferences().SetInt(prefs::kMusic, 0);
    game->scenes().LoadScene(19);
    Frames(20);
    Show("Canvas/Settings/SettingsPanel", true);
    Frames(10);
    Shot("settings_panel");
    Show("Canvas/Settings/SettingsPanel", false);
    Show("Canvas/Settings/GraphicsPanel", true);
    Frames(10);
    Shot("graphics_menu");
    Show("Canvas/Settings/GraphicsPanel", false);
    game->scenes().activeScene()->Find("Canvas/Settings")->GetComponent<game::PrefabPanel>()->Open();
    Frames(10);
    Shot("controls_from_settings");
    game->Destroy(*game->scenes().activeScene()->Find("Canvas/Settings")->GetComponent<game::PrefabPanel>()->panel());

    game->preferences().SetInt(prefs::kDisplayFps, 1);
    game->scenes().LoadScene(1);
    Frames(90);
    Shot("level_frame_time");
    Show("Canvas/PausePanel", true);
    Frames(5);
    Shot("level_pause_panel");
    Show("Canvas/Settings/SettingsPanel", true);
    Frames(5);
    Shot("level_pause_settings");
}

}
