// A new player's road through the real scenes, clicking the real buttons: home, PLAY, the tutorial ridden
// to its end, CONTINUE, the showroom; the record then holds the completion and the three hearts.

#include "TutorialWorld.h"
#include "game/run/GameManage.h"
#include "game/state/SaveStore.h"

#include <gtest/gtest.h>

namespace tutorial_tests {
namespace {

class TutorialFlowTest : public TutorialWorld {
protected:
    int ActiveScene() const {
        const engine::Scene* scene = engine->scenes().activeScene();
        return scene ? scene->buildIndex() : -1;
    }
    bool ArriveIn(int buildIndex) {
        // In, and past the loading screen's fade, which holds taps back.
        return StepUntil([&] { return ActiveScene() == buildIndex; }, 10.0) && (Simulate(1.0), true);
    }
};

TEST_F(TutorialFlowTest, FromAFreshFolderHomePlayTheTutorialWonAndOnToTheShowroom) {
    game::GameManage::Flips = 0;
    LoadScene(kHomeScene);
    Simulate(1.0);
    Click("PlayBt");
    ASSERT_TRUE(ArriveIn(kTutorialScene)) << "a new player's PLAY leads to the tutorial";
    Simulate(0.5);
    EXPECT_STREQ(ToString(Ride({Hands::Touch, true})), ToString(Ending::Passed));
    EXPECT_GE(game::GameManage::Flips, 1);
    Simulate(1.0);
    Click("ContinueBt");
    ASSERT_TRUE(ArriveIn(kShowroomScene));
    const game::SaveData saved = game::SaveStore(dataDir.path() / "Models.bin").Read().data;
    EXPECT_TRUE(saved.isTutorialComplete);
    EXPECT_EQ(saved.TotalHeart, 3);
}

}
}
