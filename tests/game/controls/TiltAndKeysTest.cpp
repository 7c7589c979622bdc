// Tilt steering and remapped keys on the riding sandbox: the tilt leans the bike the same at any frame
// rate, calibration on the real panel makes the held attitude level, sensitivity scales it; a key bound on
// the panel rides the bike and the old one no longer does; damaged preferences fall back to the defaults.

#include "ControlsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/riding/controls/KeyBindings.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace controls_tests {
namespace {

namespace prefs = game::prefs;
using engine::Key;

// Adds a simulated tilt sensor and timed rides to the control tests. LeanAfter ticks at a frame
// rate the test picks, while Ridden holds one key and measures the distance covered.
class TiltAndKeysTest : public ControlsWorld {
protected:
    // Keeps the reading at a length of 1 g, as for a device held still: 0.6 on x leaves -0.8 on z.
    // The max stops an x beyond 1 from putting a negative number under the root.
    void Tilt(float x) { engine->input().SetAcceleration({x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))}); }
    /// The lean after `seconds` of the sandbox at `fps` frames a second with the device tilted by `x` g.
    float LeanAfter(double seconds, double fps, float x) {
        Tilt(x);
        // The nanosecond taken off keeps rounding in the summed frame times from adding one more
        // tick: 2.5 s at 60 fps stays at 150.
        const double end = engine->time().unscaledTime() + seconds - 1e-9;
        while (engine->time().unscaledTime() < end) {
            engine->Tick(1.0 / fps);
        }
        return Lean();
    }
    // The half second after the key is let go counts towards the distance. The result is signed,
    // so a bike that rolls back gives a negative number.
    float Ridden(Key key, double seconds) {
        const float from = ChassisX();
        SetKey(key, true);
        Simulate(seconds);
        SetKey(key, false);
        Simulate(0.5);
        return ChassisX() - from;
    }
    std::string SlotLabel(const std::string& slot) {
        return ComponentOf<engine::ui::Text>("ControlsPanel/Card/" + slot + "/Label").GetText();
    }
};

TEST_F(TiltAndKeysTest, TiltLeansTheBikeOnlyWithTheOptionOnAndTheSameAt30_60And144Fps) {
    // Riding on the throttle for 2.5 s with the device held tilted.
    auto ride = [&](bool option, float tilt, double fps) {
        RestartGame();
        prefs().SetInt(prefs::kTiltControl, option ? 1 : 0);
        StartSandbox();
        SetKey(Key::UpArrow, true);
        return LeanAfter(2.5, fps, tilt);
    };
    const float level = ride(true, 0.0f, 60.0);
    // The throttle changes the lean too, so the tilt is judged by its difference from the level
    // ride and not by the lean alone.
    const float back = ride(true, 0.6f, 60.0);
    EXPECT_GT(back - level, 3.0f) << "tilted towards +x, the front comes up further";
    // The same 2.5 s take 75 frames at 30 fps and 360 at 144; a tilt applied once a frame would
    // drift apart here.
    for (double fps : {30.0, 144.0}) {
        EXPECT_NEAR(ride(true, 0.6f, fps), back, 0.01f) << fps << " fps: resolved on the physics step";
    }
    EXPECT_NEAR(ride(false, 0.6f, 60.0), level, 0.01f) << "with the option off the tilt does nothing";
    // The returned lean is not needed: the check reads the direction flags as the last tick left
    // them.
    ride(true, -0.6f, 60.0);
    EXPECT_TRUE(bike->right && !bike->left) << "tilted the other way, the bike leans forward";
}

TEST_F(TiltAndKeysTest, CalibratingOnThePanelMakesTheHeldAttitudeLevelAndSensitivityScalesTheTilt) {
    StartSandbox();
    Tilt(0.35f);
    OpenPanel();
    Click("TiltToggle");
    Click("CalibrateBt");
    EXPECT_NEAR(prefs().GetFloat(prefs::kTiltNeutral, 0.0f), 0.35f, 1e-6f);
    EXPECT_NE(ComponentOf<engine::ui::Text>("Status").GetText(), "");
    Click("CloseBt");
    LeanAfter(0.5, 60.0, 0.35f);
    EXPECT_FALSE(bike->leftORright) << "held as calibrated, the bike is not leant";
    LeanAfter(0.5, 60.0, 0.0f);
    EXPECT_TRUE(bike->right) << "held flat, which is now tilted forward of level, it leans forward";
    LeanAfter(0.5, 60.0, 0.7f);
    EXPECT_TRUE(bike->left);

    // 0.1 g beyond level: under the tremor's dead zone at half sensitivity, a lean at double.
    struct Case {
        float sensitivity;
        bool leans;
    };
    // 0.3 g against a level of 0.2 is a tilt of 0.1. Scaled by the sensitivity it is 0.05, 0.1 and
    // 0.2, so the dead zone has to end between 0.05 and 0.1 for these rows to hold.
    for (const Case c : {Case{0.5f, false}, Case{1.0f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.sensitivity);
        RestartGame();
        prefs().SetInt(prefs::kTiltControl, 1);
        prefs().SetFloat(prefs::kTiltNeutral, 0.2f);
        prefs().SetFloat(prefs::kTiltSensitivity, c.sensitivity);
        StartSandbox();
        LeanAfter(0.5, 60.0, 0.3f);
        EXPECT_EQ(bike->left, c.leans);
    }
}

// Both throttle slots are rebound, because with only the first changed W would still drive and the
// check on the old keys would fail.
TEST_F(TiltAndKeysTest, AKeyBoundOnThePanelRidesTheBikeAndTheOldKeyNoLongerDoes) {
    StartSandbox();
    OpenPanel();
    EXPECT_EQ(SlotLabel("AccelerateKey1"), "\u2191");
    Click("AccelerateKey1");
    EXPECT_EQ(SlotLabel("AccelerateKey1"), "\u2026") << "waiting for a key";
    // The slot is already waiting, so this press is taken as the new binding and its label
    // replaces the ellipsis.
    TapKey(Key::K);
    EXPECT_EQ(SlotLabel("AccelerateKey1"), "K");
    Click("AccelerateKey2");
    TapKey(Key::L);
    Click("CloseBt");
    // The small allowance leaves room for the bike to roll a little without throttle; a bound key
    // has to carry it more than 1 unit.
    EXPECT_LT(std::abs(Ridden(Key::UpArrow, 1.5)), 0.3f);
    EXPECT_LT(std::abs(Ridden(Key::W, 1.5)), 0.3f);
    EXPECT_GT(Ridden(Key::K, 1.5), 1.0f);
    EXPECT_GT(Ridden(Key::L, 1.5), 1.0f);
    // Stored, it holds in the next game too.
    RestartGame();
    StartSandbox();
    EXPECT_LT(std::abs(Ridden(Key::UpArrow, 1.5)), 0.3f);
    EXPECT_GT(Ridden(Key::K, 1.5), 1.0f);
}

// The panel's slots count from 1 and those of BindKey from 0, so BrakeKey1 is the brake's keys[0]
// and AccelerateKey2 the throttle's keys[1]. The steps run in one open panel, and the reset at the
// end has to undo them all.
TEST_F(TiltAndKeysTest, AKeyTakenFromAnotherActionIsSaidAndResetBringsTheDefaultsBack) {
    StartSandbox();
    OpenPanel();
    Click("BrakeKey1");
    TapKey(Key::W);
    EXPECT_EQ(SlotLabel("BrakeKey1"), "W");
    EXPECT_EQ(SlotLabel("AccelerateKey2"), "\u2193") << "the throttle took the brake's old key";
    EXPECT_EQ(ComponentOf<engine::ui::Text>("Status").GetText(), "W now BRAKE; taken from THROTTLE, which gets \u2193");
    // Escape cancels without binding; Backspace clears the slot.
    Click("JumpKey1");
    TapKey(Key::Escape);
    // The label is back to the old key, so the cancelled wait left the binding as it was.
    EXPECT_EQ(SlotLabel("JumpKey1"), "SPACE");
    Click("JumpKey1");
    TapKey(Key::Backspace);
    // The dash marks a slot with no key, unlike the ellipsis of a slot that waits for one.
    EXPECT_EQ(SlotLabel("JumpKey1"), "\u2014");
    // A gamepad slot takes the next gamepad button.
    Click("JumpPad");
    // The wrong kind of input must leave the slot waiting, or the button pressed next would bind
    // nothing.
    TapKey(Key::J);
    EXPECT_EQ(SlotLabel("JumpPad"), "\u2026") << "a key is not a gamepad button";
    TapPadButton(3);
    EXPECT_EQ(SlotLabel("JumpPad"), "Y");
    // Shows that the changes were stored, without which the missing preference after the reset
    // would prove nothing.
    EXPECT_TRUE(prefs().HasKey(prefs::kKeyBindings));
    Click("ResetKeysBt");
    EXPECT_FALSE(prefs().HasKey(prefs::kKeyBindings)) << "absent is the defaults";
    // These are the four slots changed above; the last catches a reset that restores the keys but
    // forgets the gamepad.
    for (auto [slot, label] : {std::pair{"BrakeKey1", "\u2193"}, std::pair{"AccelerateKey2", "W"},
                               std::pair{"JumpKey1", "SPACE"}, std::pair{"JumpPad", "A"}}) {
        EXPECT_EQ(SlotLabel(slot), label) << slot;
    }
}

TEST_F(TiltAndKeysTest, TheGamepadsAButtonJumpsAndABoundButtonThrottles) {
    StartSandbox();
    Simulate(0.5);
    TapPadButton(0);
    EXPECT_TRUE(bike->isJump);
    // Written while the sandbox is running and with no reload after it, so the ride has to pick up
    // the new bindings from the preferences as it goes.
    prefs().SetString(prefs::kKeyBindings, R"({"accelerate": {"keys": ["UpArrow"], "pad": ["RB"]}})");
    const float from = ChassisX();
    // Button 10 is the RB named in the text. It is held for the whole ride rather than tapped, as
    // a throttle would be.
    engine->input().SetGamepadButton(10, true);
    Simulate(1.5);
    EXPECT_GT(ChassisX() - from, 1.0f);
}

TEST_F(TiltAndKeysTest, DamagedControlPreferencesAreToldOnceAndRideWithTheDefaults) {
    // A row uses one of its three values: the text if it has one, the float for the tilt
    // sensitivity and level, and the int for the rest.
    struct Case {
        const char* key;
        int intValue;
        float floatValue;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {prefs::kKeyBindings, 0, 0, "{\"accelerate\": [", "\"KeyBindings\" is not a JSON object"},
        {prefs::kKeyBindings, 0, 0, R"({"accelerate": {"keys": ["Warp"]}})", "unknown key \"Warp\""},
        {prefs::kButtonSize, 7, 0, nullptr, "\"ButtonSize\" is 7"},
        {prefs::kLeftHanded, 5, 0, nullptr, "\"LeftHanded\" is 5"},
        {prefs::kTiltControl, -1, 0, nullptr, "\"TiltControl\" is -1"},
        {prefs::kTiltSensitivity, 0, 9.0f, nullptr, "\"TiltSensitivity\" is 9"},
        {prefs::kTiltNeutral, 0, NAN, nullptr, "\"TiltNeutral\" is nan"},
    };
    StartSandbox();
    // The width with nothing damaged, taken before the first row; a bad button size has to come
    // back to it.
    const float medium = ScreenRect("LeftBt").width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        RestartGame();
        // Tilt is switched on first so that the row can overwrite it: only the TiltControl row
        // replaces this 1, with -1.
        prefs().SetInt(prefs::kTiltControl, 1);
        if (c.text) {
            prefs().SetString(c.key, c.text);
        } else if (std::string(c.key) == prefs::kTiltSensitivity || std::string(c.key) == prefs::kTiltNeutral) {
            prefs().SetFloat(c.key, c.floatValue);
        } else {
            prefs().SetInt(c.key, c.intValue);
        }
        // Cleared after the restart and the writes, so that only what this row's sandbox logs is
        // counted.
        log.Clear();
        StartSandbox();
        LeanAfter(0.5, 60.0, 0.35f);
        // A damaged tilt option falls back to off, so that row must not lean. In the others the
        // stored 1 stands, and 0.35 g against the default level leans the bike back.
        EXPECT_EQ(bike->left, std::string(c.key) != prefs::kTiltControl) << "tilt as stored, or off";
        Tilt(0.0f);
        EXPECT_GT(Ridden(Key::UpArrow, 1.5), 1.0f) << "the default throttle";
        EXPECT_LT(ScreenRect("LeftBt").center().x, ScreenWidth() / 2) << "right-handed";
        EXPECT_NEAR(ScreenRect("LeftBt").width, medium, 0.5f) << "medium";
        std::size_t told = 0;
        // The ride above lasts 2.5 s, so a warning repeated at every step would go far past the
        // limit of 6.
        for (const engine::LogLine& line : log.Lines()) {
            told += line.text.find(c.logged) != std::string::npos ? 1 : 0;
        }
        EXPECT_GE(told, 1u);
        // Each reader tells it once, not at every step.
        EXPECT_LE(told, 6u);
    }
}

}
}
