// The control options drawn in a real window: the controls panel over home, and a level's riding buttons
// left-handed and at the large size, as a touch player sees them. With STUNTLINE_SCREENSHOTS set to a
// folder, the frames are written there as PNG files to look at.

#include "WindowedGame.h"

#include "game/run/TouchControlsReveal.h"
#include "game/settings/PrefabPanel.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLevel1 = 1;
constexpr int kHome = 19;

class ControlsScreenshotTest : public testing_support::WindowedGame {
protected:
    ControlsScreenshotTest() : WindowedGame(960, 540) {}
    void TearDown() override {
        game::TouchControlsReveal::touchSeen = false;
        WindowedGame::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->Tick(1.0 / 30.0);
        }
    }
    void Shot(const std::string& name) {
        EXPECT_GT(ColoursOnScreen(7), 100u) << name;
        SaveShot(name);
    }
};

TEST_F(ControlsScreenshotTest, ThePanelOverHomeAndALevelsButtonsLeftHandedAndLarge) {
    game->scenes().LoadScene(kHome);
    Frames(30);
    // As the settings panel's CONTROLS button opens it, inside the home canvas.
    engine::GameObject* settings = game->Find("Canvas/Settings");
    auto* opener = settings ? settings->GetComponent<game::PrefabPanel>() : nullptr;
    ASSERT_NE(opener, nullptr);
    opener->Open();
    Frames(5);
    EXPECT_NE(game->Find("Canvas/Settings/ControlsPanel"), nullptr);
    Shot("controls_panel");

    // A finger has touched the screen: the riding buttons show, as on a phone.
    game::TouchControlsReveal::touchSeen = true;
    game->preferences().SetInt(game::prefs::kLeftHanded, 1);
    game->scenes().LoadScene(kLevel1);
    Frames(60);
    Shot("level_left_handed");
    game->preferences().SetInt(game::prefs::kLeftHanded, 0);
    game->preferences().SetInt(game::prefs::kButtonSize, 2);
    Frames(3);
    Shot("level_large_buttons");
}

}
