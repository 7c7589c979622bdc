// Keyboard and gamepad presses for the tutorial's prompts: a press is the frame a control goes from
// released to held, whatever device holds it.

#include "engine/core/Input.h"
#include "game/run/TutorialKeys.h"

#include <gtest/gtest.h>

namespace {

// Names the five flags in the order ControlPresses takes them, which keeps the table below
// readable.
game::ControlPresses Pressed(bool accelerate, bool brake, bool left, bool right, bool jump) {
    return {accelerate, brake, left, right, jump};
}

// Takes each control through down, held, released and down again. The first Read, with nothing
// held, gives the reader a released state to compare with.
TEST(TutorialKeysTest, EachControlIsPressedOnceWhenItGoesDownAndNotWhileHeld) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the flag says
        // whether the control goes down or up.
        void (*hold)(engine::Input&, bool);
        game::ControlPresses pressed;
    };
    const Case cases[] = {
        {"Up", [](engine::Input& in, bool d) { in.SetKey(engine::Key::UpArrow, d); }, Pressed(true, false, false, false, false)},
        {"W", [](engine::Input& in, bool d) { in.SetKey(engine::Key::W, d); }, Pressed(true, false, false, false, false)},
        {"gamepad X", [](engine::Input& in, bool d) { in.SetGamepadButton(2, d); }, Pressed(true, false, false, false, false)},
        {"Down", [](engine::Input& in, bool d) { in.SetKey(engine::Key::DownArrow, d); }, Pressed(false, true, false, false, false)},
        {"gamepad B", [](engine::Input& in, bool d) { in.SetGamepadButton(1, d); }, Pressed(false, true, false, false, false)},
        {"Left", [](engine::Input& in, bool d) { in.SetKey(engine::Key::LeftArrow, d); }, Pressed(false, false, true, false, false)},
        {"A", [](engine::Input& in, bool d) { in.SetKey(engine::Key::A, d); }, Pressed(false, false, true, false, false)},
        {"D", [](engine::Input& in, bool d) { in.SetKey(engine::Key::D, d); }, Pressed(false, false, false, true, false)},
        {"stick right", [](engine::Input& in, bool d) { in.SetGamepadAxis(0, d ? 1.0f : 0.0f); }, Pressed(false, false, false, true, false)},
        {"Space", [](engine::Input& in, bool d) { in.SetKey(engine::Key::Space, d); }, Pressed(false, false, false, false, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New input and reader for each case, so a control held in one cannot hide or fake a press
        // in the next.
        engine::Input input;
        game::TutorialKeys keys;
        EXPECT_EQ(keys.Read(input), game::ControlPresses{});
        // Each stage begins a new frame first, since a press is reported for one frame only.
        input.BeginFrame();
        c.hold(input, true);
        EXPECT_EQ(keys.Read(input), c.pressed) << "the frame it goes down";
        input.BeginFrame();
        // The control is still down and was not set again, so a reader that reports the held state
        // instead of the change fails here.
        EXPECT_EQ(keys.Read(input), game::ControlPresses{}) << "held on";
        input.BeginFrame();
        c.hold(input, false);
        // Letting go is a change too, but it must not count as a press.
        EXPECT_EQ(keys.Read(input), game::ControlPresses{}) << "released";
        input.BeginFrame();
        c.hold(input, true);
        // The release has to re-arm the control; a reader that remembered only the first press
        // would report nothing here.
        EXPECT_EQ(keys.Read(input), c.pressed) << "pressed again";
    }
}

}
