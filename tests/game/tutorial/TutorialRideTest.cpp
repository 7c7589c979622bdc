// The course is built for a new player: one who holds the throttle when told, taps a rotate button, taps
// jump, holds the forward lean from the flip prompt until the bike has come round and taps the brake lands
// the flip on the main bike and passes, with the touch buttons and with the keys alike. One who ignores
// the flip prompt reaches the brake zone without a flip.

#include "TutorialWorld.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/DataStore.h"
#include "game/state/SaveStore.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tutorial_tests {
namespace {

class TutorialRideTest : public TutorialWorld {};

TEST_F(TutorialRideTest, ANewPlayerWhoDoesWhatThePromptsSayLandsTheFlipAndPasses) {
    for (Hands hands : {Hands::Touch, Hands::Keys}) {
        SCOPED_TRACE(hands == Hands::Touch ? "touch buttons" : "keys");
        RestartGame();
        game::GameManage::Flips = 0;
        LoadScene(kTutorialScene);
        EXPECT_STREQ(ToString(Ride({hands, true})), ToString(Ending::Passed));
        EXPECT_EQ(flipPrompts, 1) << "the first flip zone takes the others with it";
        EXPECT_GE(game::GameManage::Flips, 1);
        EXPECT_TRUE(game::DataStore::saveData.isTutorialComplete);
    }
}

TEST_F(TutorialRideTest, APlayerWhoDoesNotLeanForTheFlipReachesTheBrakeZoneWithoutOne) {
    game::GameManage::Flips = 0;
    LoadScene(kTutorialScene);
    EXPECT_STREQ(ToString(Ride({Hands::Touch, false})), ToString(Ending::NoFlipAtBrakeZone));
    EXPECT_EQ(game::GameManage::Flips, 0);
    EXPECT_FALSE(Frozen()) << "no freeze without a flip";
    EXPECT_FALSE(game::Motorcycle_Controller::isControllable);
    EXPECT_FALSE(game::DataStore::saveData.isTutorialComplete);
}

}
}
