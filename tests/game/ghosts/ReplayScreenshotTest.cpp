// The replay viewer drawn in a real window at a landscape phone's 1280 × 720: level 1 won with its committed
// recording, then watched again from the win panel. With STUNTLINE_SCREENSHOTS set to a folder, the frames
// are written there as PNG files to look at.

#include "WindowedGame.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "engine/core/Scene.h"
#include "game/ghosts/ReplayViewer.h"
#include "game/riding/BodyTrigger.h"
#include "game/state/DataStore.h"
#include "game/state/SaveStore.h"

#include <gtest/gtest.h>

namespace {

class ReplayScreenshotTest : public testing_support::WindowedGame {
protected:
    ReplayScreenshotTest() : WindowedGame(1280, 720) {}
    /// Frames of 1/10 s: the ride is stepped on the physics step whatever the frame, and fewer frames are
    /// drawn on the software rasteriser.
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) {
            game->Tick(seconds);
        }
    }
    engine::GameObject* Find(const std::string& path) { return game->scenes().activeScene()->Find(path); }
    void Shot(const std::string& name) {
        EXPECT_GT(ColoursOnScreen(7), 100u) << name;
        SaveShot(name);
    }
};

TEST_F(ReplayScreenshotTest, TheWinPanelAndTheReplayItOffers) {
    std::string error;
    const auto recording =
        app::InputRecording::Load(testing_support::TestDataDir() / "recordings" / "level01.rec", error);
    ASSERT_TRUE(recording) << error;
    // The level's own store reads the record from the folder: a player past the tutorial.
    ASSERT_TRUE(game::SaveStore(data.path() / "Models.bin").Save(game::DataStore::saveData));
    game->AddSubsystem<app::RecordingPlayer>(*game, *recording);
    game->scenes().LoadScene(1);
    for (int frame = 0; frame < 1200 && !game::BodyTrigger::finish; ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(game::BodyTrigger::finish);
    Frames(50);
    Find("Canvas/LevelDetailsPanel")->SetActive(false);
    Frames(2);
    ASSERT_TRUE(Find("Canvas/Win")->activeInHierarchy());
    Shot("replay_win_panel");

    auto* viewer = Find("Canvas")->GetComponent<game::ReplayViewer>();
    viewer->Watch();
    ASSERT_TRUE(viewer->watching());
    viewer->SetSpeed(2.0f);
    Frames(60, 1.0 / 30.0);
    Shot("replay_viewer");
}

} // namespace
