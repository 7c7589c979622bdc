/*
 * Feeds hand-written angles and inputs to the flip detector and the ride command resolvers, with
 * no scene or engine. The detector keeps state between angles: passing through a band near upside
 * down arms it, and reaching upright, above 320 or below 30 degrees, then reports one flip and
 * disarms it. The command tests check how buttons, tilt and keyboard axes merge into one set of
 * commands.
 */
#include "game/riding/FlipDetector.h"
#include "game/riding/RideCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::FlipDetector;

// Uses a fresh detector per call, so nothing armed in one case carries into the next; the
// comparison adds 1 for either kind of flip and 0 for None.
int CountFlips(const std::vector<float>& angles) {
    FlipDetector detector;
    int flips = 0;
    for (float z : angles) {
        flips += detector.Observe(z) != FlipDetector::Result::None;
    }
    return flips;
}

TEST(FlipDetectorTest, CountsAPassThroughUpsideDownFollowedByUpright) {
    struct Case {
        const char* what;
        std::vector<float> angles;
        int flips;
    };
    // In the fast spin, 205 to 225 steps over the band with no angle inside it and still arms the
    // detector; 330 then ends the flip. Touching the edge at 210 does not arm it.
    const Case cases[] = {
        {"full backflip", {0, 90, 180, 215, 270, 330, 10}, 1},
        {"back through the band to upright", {0, 120, 215, 120, 20}, 1},
        {"wobble around upright", {350, 10, 340, 20, 355, 5}, 0},
        {"past the band but not upright yet", {200, 215, 250, 300}, 0},
        {"two full turns", {0, 215, 330, 100, 215, 10}, 2},
        {"band edges are open", {200, 210, 200, 90, 10}, 0},
        {"a fast spin stepping over the band still arms", {180, 205, 225, 330, 10}, 1},
        {"one step from just before to just past the band", {150, 209, 221, 290, 10}, 1},
        {"spinning the other way through the band", {20, 300, 225, 205, 120, 20}, 1},
        {"many frames in the band count once", {212, 213, 214, 215, 330, 340, 350, 5}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountFlips(c.angles), c.flips) << c.what;
    }
}

TEST(FlipDetectorTest, ReportsWhichSideOfUprightEndedTheFlip) {
    FlipDetector over;
    over.Observe(215);
    EXPECT_EQ(over.Observe(321), FlipDetector::Result::FlipPast320);
    FlipDetector back;
    back.Observe(215);
    EXPECT_EQ(back.Observe(29), FlipDetector::Result::FlipBelow30);
    EXPECT_FALSE(back.armed());
}

TEST(RideCommandsTest, TouchButtonsAndTilt) {
    using game::HeldButtons;
    // Both lean buttons: both commands set, the physics step lets lean back win.
    auto both = game::ResolveTouchCommands(HeldButtons{true, true, false, true}, false, 0.0f);
    EXPECT_TRUE(both.left && both.right && both.leftORright && both.accelerate);
    // Positive tilt leans back and negative tilt leans forward; 0.2 is enough for a command, while
    // 0.05 falls in the dead zone.
    auto tiltBack = game::ResolveTouchCommands(HeldButtons{}, true, 0.2f);
    EXPECT_TRUE(tiltBack.left && tiltBack.leftORright && !tiltBack.right);
    auto tiltForward = game::ResolveTouchCommands(HeldButtons{}, true, -0.2f);
    EXPECT_TRUE(tiltForward.right && tiltForward.leftORright);
    auto tremor = game::ResolveTouchCommands(HeldButtons{}, true, 0.05f);
    EXPECT_FALSE(tremor.leftORright);
    auto tiltOff = game::ResolveTouchCommands(HeldButtons{}, false, 0.5f);
    EXPECT_FALSE(tiltOff.leftORright);
}

TEST(RideCommandsTest, KeyboardAxesAndButtonsCombine) {
    using game::HeldButtons;
    auto keys = game::ResolveKeyboardCommands(HeldButtons{}, -1.0f, 1.0f, false);
    EXPECT_TRUE(keys.left && keys.leftORright && keys.accelerate && !keys.right);
    auto pad = game::ResolveKeyboardCommands(HeldButtons{}, 0.0f, 0.0f, true);
    EXPECT_TRUE(pad.accelerate && !pad.leftORright);
    // With both axes at rest a held touch button still counts, so the on-screen controls work on
    // this path too.
    auto touch = game::ResolveKeyboardCommands(HeldButtons{true, false, false, false}, 0.0f, 0.0f, false);
    EXPECT_TRUE(touch.right && touch.leftORright);
}

}
