// On a touch screen the riding buttons sit in the bottom corners; the camera frames the coming track above
// them. A scripted ride over level 1 looks, at every step, at the riding line ahead of the bike as the
// player sees it and counts the points of it that fall behind a button.

#include "ClassWideState.h"
#include "SceneTest.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/TouchControlsReveal.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <iterator>

namespace {

struct ScreenRect {
    float left, bottom, right, top;
    bool Holds(const engine::Vector3& p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

class TouchCameraFramingTest : public testing_support::SceneTest {
protected:
    /// The buttons' rectangles on a 1920 x 1080 screen (the interface's reference size), pixels from the
    /// bottom left, as the riding-buttons prefab lays them out.
    static constexpr ScreenRect kButtons[] = {
        {45, 45, 255, 255},     // lean back
        {295, 45, 505, 255},    // lean forward
        {1410, 40, 1610, 240},  // brake
        {1635, 45, 1885, 295},  // throttle
        {1665, 345, 1835, 515}, // jump
    };
    /// The first four sit in the bottom corners.
    static constexpr std::size_t kCornerButtons = 4;

    struct Hidden {
        /// Shares of the sampled points behind the bottom corners' buttons and behind any button.
        double corners = 0.0;
        double any = 0.0;
    };

    /// Of the riding line from 2 to 20 m ahead of the bike, sampled every metre and every step of a ride
    /// at full throttle from the start, the shares that the player sees behind the buttons.
    Hidden TrackAheadBehindTheButtons(bool touch) {
        engine->application().SetScreenSize(1920, 1080);
        game::SaveData record;
        record.isTutorialComplete = true;
        EXPECT_TRUE(game::SaveStore(dataDir.path() / "Models.bin").Save(record));
        testing_support::ResetClassWideState();
        game::DataStore::saveData = record;
        game::TouchControlsReveal::touchSeen = touch;
        prefs().SetInt(game::prefs::kCurrentLevel, 1);
        prefs().SetInt(game::prefs::kCheckpoint, 0);
        LoadScene(1);
        Step(2);
        auto* physics = engine->GetSubsystem<engine::PhysicsWorld>();
        const int ground = engine->scenes().LayerFromName("Default");
        SetKey(engine::Key::UpArrow, true);
        int seen = 0;
        int corners = 0;
        int any = 0;
        for (int frame = 0; frame < 60 * 25 && !game::Motorcycle_Controller::crash; ++frame) {
            Step(1);
            engine::GameObject* chassis = engine->FindWithTag("body");
            engine::GameObject* rig = engine->FindWithTag("MainCamera");
            const engine::Camera* lens = rig ? rig->GetComponentInChildren<engine::Camera>() : nullptr;
            if (!chassis || !lens) {
                continue;
            }
            const engine::Vector3 at = chassis->transform().position();
            for (float ahead = 2.0f; ahead <= 20.0f; ahead += 1.0f) {
                engine::RaycastHit hit;
                if (!physics->Raycast(at + engine::Vector3(ahead, 30.0f, 0.0f), {0, -1, 0}, hit, 80.0f,
                                      ground >= 0 ? 1u << ground : engine::kAllLayers,
                                      engine::QueryTriggerInteraction::Ignore)) {
                    continue;
                }
                const engine::Vector3 screen = lens->WorldToScreenPoint(hit.point);
                if (screen.z <= 0.0f || screen.x < 0.0f || screen.x > 1920.0f || screen.y < 0.0f || screen.y > 1080.0f) {
                    continue;
                }
                ++seen;
                for (std::size_t b = 0; b < std::size(kButtons); ++b) {
                    if (kButtons[b].Holds(screen)) {
                        ++any;
                        corners += b < kCornerButtons ? 1 : 0;
                        break;
                    }
                }
            }
        }
        SetKey(engine::Key::UpArrow, false);
        game::TouchControlsReveal::touchSeen = false;
        EXPECT_GT(seen, 1000) << "the ride never showed the track ahead";
        if (seen == 0) {
            return {1.0, 1.0};
        }
        return {static_cast<double>(corners) / seen, static_cast<double>(any) / seen};
    }
};

// The same ride seen with keys (buttons hidden, the scene's own framing) and on a touch screen.
TEST_F(TouchCameraFramingTest, WithTheButtonsShownLessOfTheTrackAheadLiesBehindThem) {
    const Hidden keys = TrackAheadBehindTheButtons(false);
    const Hidden touch = TrackAheadBehindTheButtons(true);
    EXPECT_LT(touch.corners, 0.8 * keys.corners) << "keys " << keys.corners << ", touch " << touch.corners;
    EXPECT_LT(touch.any, keys.any) << "keys " << keys.any << ", touch " << touch.any;
}

}
