// The frame-time display: its text and size, its smoothing, and the menu switch that adds and removes it.

#include "SettingsWorld.h"

#include "engine/ui/Toggle.h"
#include "game/settings/Display_FPS.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

namespace prefs = game::prefs;
using game::Display_FPS;

// One sixtieth of a second is 16.67 ms, shown as 16.7, and its inverse gives 60 frames a second. A
// time of zero has no finite inverse and shows the infinity sign.
TEST(FrameTimeText, MillisecondsWithOneDecimalAndWholeFramesASecond) {
    const std::pair<float, const char*> cases[] = {
        {1.0f / 60.0f, "16.7 ms (60 fps)"}, {1.0f / 30.0f, "33.3 ms (30 fps)"}, {0.05f, "50.0 ms (20 fps)"},
        {1.0f / 144.0f, "6.9 ms (144 fps)"}, {0.2f, "200.0 ms (5 fps)"},
        // Before the first frame is measured.
        {0.0f, "0.0 ms (∞ fps)"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(game::FormatFrameTime(seconds), expected) << seconds;
    }
    // A fifteenth of the screen height: 1080 gives 72 and 720 gives 48. For 1081 the exact value
    // is 72.07, and the fraction is dropped.
    EXPECT_EQ(game::FrameTimeFontSize(1080), 72);
    EXPECT_EQ(game::FrameTimeFontSize(720), 48);
    EXPECT_EQ(game::FrameTimeFontSize(1081), 72) << "whole numbers";
}

class DisplayFpsTest : public SettingsWorld {};

TEST_F(DisplayFpsTest, ASteady60FpsOnA1080PixelScreenReads16Point7MsIn72PixelTextAndFreezesWithTheGame) {
    engine->application().SetScreenSize(1920, 1080);
    // Marks the first run as done. A first run would write the display off and undo the next line.
    prefs().SetInt(prefs::kTheFirstRun, 1);
    prefs().SetInt(prefs::kDisplayFps, 1);
    Open(kHome);
    auto& display = ComponentOf<Display_FPS>("SceneSettings/Load_Settings");
    EXPECT_EQ(display.fontSize(), 72);
    // The reading is smoothed, so it needs many equal frames to settle; 240 of them make 4 s.
    for (int i = 0; i < 240; ++i) {
        engine->Tick(1.0 / 60.0);
    }
    EXPECT_EQ(display.text(), "16.7 ms (60 fps)");

    engine->time().SetTimeScale(0.0f);
    // A copy of the smoothed value, to compare exactly after 60 frames of 50 ms at time scale
    // zero.
    const float frozen = display.deltaTime;
    for (int i = 0; i < 60; ++i) {
        engine->Tick(1.0 / 20.0);
    }
    EXPECT_EQ(display.deltaTime, frozen) << "slow frames of a frozen game do not move the reading";
    engine->time().SetTimeScale(1.0f);
    engine->Tick(1.0 / 20.0);
    // One 50 ms frame is enough to pull the reading up from about 16.7 ms once time runs again.
    EXPECT_GT(display.deltaTime, frozen);
}

TEST_F(DisplayFpsTest, TheMenuSwitchAddsTheDisplayInTheLoaderLookAndRemovesIt) {
    Open(kHome);
    engine::GameObject& loader = Any("SceneSettings/Load_Settings");
    ASSERT_EQ(loader.GetComponent<Display_FPS>(), nullptr) << "a first run writes the display off";
    OpenGraphicsMenu();
    // The menu's switch must agree with the missing component before it is flipped.
    EXPECT_FALSE(ComponentOf<engine::ui::Toggle>(std::string(kGraphics) + "displayFPSRow/displayFPS").isOn());

    Flip("displayFPS");
    EXPECT_EQ(prefs().GetInt(prefs::kDisplayFps), 1);
    auto* display = loader.GetComponent<Display_FPS>();
    ASSERT_NE(display, nullptr);
    // The loader's colour, anchor and style, not the display's own defaults.
    EXPECT_EQ(display->alignment, engine::ui::TextAnchor::UpperRight);
    EXPECT_EQ(display->fontStyle, engine::ui::FontStyle::Bold);
    EXPECT_FLOAT_EQ(display->color.g, 0.92156863f);

    Flip("displayFPS");
    EXPECT_EQ(prefs().GetInt(prefs::kDisplayFps), 0);
    // Asked of the loader again, because the earlier pointer is no longer valid once the component
    // is removed.
    EXPECT_EQ(loader.GetComponent<Display_FPS>(), nullptr);
}

}
