#pragma once

#include "SceneTest.h"

#include "engine/ui/UiTypes.h"
#include "game/riding/Motorcycle_Controller.h"

#include <string>

namespace controls_tests {

constexpr int kLevel1 = 1;
constexpr int kTutorial = 20;
constexpr int kSandbox = 21;

/// A headless game on a fresh data folder, for the control options: the riding buttons where the player
/// sees them, the bike they ride, and the controls panel opened over a scene.
class ControlsWorld : public testing_support::SceneTest {
protected:
    /// Loads the riding sandbox (the run is live at once) and finds the bike.
    void StartSandbox();
    /// Opens the controls panel over the scene, as the settings panel's CONTROLS button does.
    void OpenPanel();
    /// A key pressed for one frame and let go the next.
    void TapKey(engine::Key key);
    void TapPadButton(int button);

    /// Where an interface object lies, in screen pixels (origin at the bottom left).
    engine::ui::Rect ScreenRect(const std::string& name);
    float ScreenWidth() const;
    /// The chassis's rotation about z in degrees, -180 to 180: positive leans back (front up).
    float Lean() const;
    float ChassisX() const;

    game::Motorcycle_Controller* bike = nullptr;
};

}
