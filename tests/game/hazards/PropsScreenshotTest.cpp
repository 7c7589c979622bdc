// The props showcase drawn in a real window: frames at a few stations of a ride must be real pictures. With
// STUNTLINE_SCREENSHOTS set to a folder, the frames are written there as PNG files to look at.

#include "WindowedGame.h"

#include "engine/physics/Rigidbody.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/hazards/ShipControl.h"

#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;

class PropsScreenshotTest : public testing_support::WindowedGame {
protected:
    PropsScreenshotTest() : WindowedGame(640, 360) {}
    void SetUp() override {
        WindowedGame::SetUp();
        if (IsSkipped()) {
            return;
        }
        Load();
    }
    void Load() {
        Motorcycle_Controller::crash = false;
        Motorcycle_Controller::GameStart = false;
        game->scenes().LoadSceneFile(testing_support::AssetsDir() / "scenes" / "props_showcase.json");
        Frames(2);
        for (int i = 0; i < 90 && !Motorcycle_Controller::GameStart; ++i) {
            Frames(1);
        }
    }
    /// The vehicle's root at (x, y), at rest.
    void Place(float x, float y) {
        engine::GameObject* player = game->FindWithTag("Player");
        player->transform().SetPosition({x, y, 0.0f});
        for (auto* body : player->GetComponentsInChildren<engine::Rigidbody>()) {
            body->SetVelocity(engine::Vector3(0.0f));
        }
    }
    /// `seconds` of play at 15 frames a second: the ride runs on the physics step, and fewer frames to
    /// draw keep the test quick.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 15.0 + 0.5); ++i) {
            game->Tick(1.0 / 15.0);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->Tick(1.0 / 15.0);
        }
    }
    float X() { return game->FindWithTag("body")->transform().position().x; }
    /// The frame on screen now is a real picture; written out when asked for.
    void Shot(const std::string& name) {
        EXPECT_GT(ColoursOnScreen(7), 200u) << name;
        SaveShot(name);
    }
};

TEST_F(PropsScreenshotTest, TheShowcaseIsDrawnAtEachStation) {
    game->input().SetKey(engine::Key::UpArrow, true);
    Play(2.5);
    Shot("props_burst");
    Place(88.0f, 0.02f);
    Play(1.0);
    Shot("props_rock_and_light");
    game->input().SetKey(engine::Key::UpArrow, false);

    // The ship, on a fresh load: boarded, launched, flying up.
    Load();
    Place(322.0f, 0.02f);
    game->input().SetKey(engine::Key::UpArrow, true);
    engine::GameObject* player = game->FindWithTag("Player");
    for (int i = 0; i < 150 && !player->parent(); ++i) {
        Frames(1);
    }
    game->input().SetKey(engine::Key::UpArrow, false);
    ASSERT_NE(player->parent(), nullptr) << "never boarded";
    Play(2.2);
    Shot("props_ship_boarded");
    game->Find("Spaceship")->GetComponent<game::ShipControl>()->ShipStart();
    Play(2.5);
    game->input().SetKey(engine::Key::W, true);
    Play(0.5);
    Shot("props_ship_flight");
    game->input().SetKey(engine::Key::W, false);

    // The carrier, on a fresh load: stood on the platform, taken up.
    Load();
    Place(207.5f, 0.02f);
    Play(2.5);
    Shot("props_carrier");
}

}
