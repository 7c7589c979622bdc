/*
 * Drives a headless game for the control tests: it loads the sandbox, opens the controls panel,
 * feeds in key and gamepad presses, and measures the result as screen rectangles and chassis pose.
 * StartSandbox has to run before Lean or ChassisX, since both read through the bike pointer it
 * stores. The game sees input only when it steps, so a tap takes two frames, one down and one up.
 */
#include "ControlsWorld.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <stdexcept>

namespace controls_tests {

void ControlsWorld::StartSandbox() {
    LoadScene(kSandbox);
    Step(1);
    engine::GameObject* player = engine->FindWithTag("Player");
    bike = player ? player->GetComponent<game::Motorcycle_Controller>() : nullptr;
    if (!bike || !bike->body) {
        throw std::runtime_error("no bike in the sandbox");
    }
}

void ControlsWorld::OpenPanel() {
    if (!engine->Instantiate(engine->prefabs().Load("prefabs/ui/controls_panel.json"), {0, 0, 0},
                             engine::Quaternion(1, 0, 0, 0))) {
        throw std::runtime_error("the controls panel did not load");
    }
    Step(2);
}

void ControlsWorld::TapKey(engine::Key key) {
    SetKey(key, true);
    Step(1);
    SetKey(key, false);
    Step(1);
}

void ControlsWorld::TapPadButton(int button) {
    engine->input().SetGamepadButton(button, true);
    Step(1);
    engine->input().SetGamepadButton(button, false);
    Step(1);
}

engine::ui::Rect ControlsWorld::ScreenRect(const std::string& name) {
    auto* rect = Object(name).GetComponent<engine::ui::RectTransform>();
    auto* ui = engine->GetSubsystem<engine::ui::UiSystem>();
    const auto centre = ui ? ui->ScreenCenter(Object(name)) : std::nullopt;
    if (!rect || !centre) {
        throw std::runtime_error("'" + name + "' is not laid out");
    }
    // The riding canvases match the screen's height to 1080 units: the centre in pixels fixes where, the
    // canvas rectangle how big.
    const engine::ui::Rect canvas = engine::ui::TransformBounds(rect->localToCanvas(), rect->rect());
    const float pixelsPerUnit = static_cast<float>(engine->application().screenHeight()) / 1080.0f;
    const float w = canvas.width * pixelsPerUnit;
    const float h = canvas.height * pixelsPerUnit;
    // The rectangle starts at its lower left corner, hence half the size off the centre. On a
    // screen 720 pixels high a unit is 0.667 pixels, so a 150-unit button centred at x = 200 is
    // 100 wide and starts at 150.
    return {centre->x - w / 2, centre->y - h / 2, w, h};
}

float ControlsWorld::ScreenWidth() const {
    return static_cast<float>(engine->application().screenWidth());
}

float ControlsWorld::Lean() const {
    const float z = bike->body->transform().eulerAngles().z;
    // 350 degrees becomes -10, so a slight forward lean compares as a small negative number.
    return z > 180.0f ? z - 360.0f : z;
}

float ControlsWorld::ChassisX() const {
    return bike->body->transform().position().x;
}

}
