// The desktop house ad, as the player meets it: the continue with no hearts and the triple reward play it
// full-screen over a frozen, silent game; it pays only once it has played and the player closes it.

#include "SceneTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/services/AdsManager.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"
#include "sdk/ads/HouseAdPlayer.h"

#include <gtest/gtest.h>

namespace {

// Plays the house ad itself, with no fake service put in its place, so these tests work through
// simulated time and clicks on the ad's own buttons.
class HouseAdTest : public testing_support::SceneTest {
protected:
    HouseAdTest() {
        engine->application().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    /// Level 1 from the map with no hearts, crashed, its game-over panel up.
    void CrashInLevelOne(int totalStars = 0) {
        game::SaveData record;
        record.isTutorialComplete = true;
        record.TotalStars = totalStars;
        ASSERT_TRUE(game::SaveStore(dataDir.path() / "Models.bin").Save(record));
        // Memory and file start out equal, so whatever differs in the file at the end of a test
        // was saved by the game.
        game::DataStore::saveData = record;
        prefs().SetInt(game::prefs::kCurrentLevel, 1);
        prefs().SetInt(game::prefs::kCurrentVehicle, 0);
        LoadScene(1);
        // Waits out the countdown, crashes the rider through the body trigger, then gives the
        // game-over panel 2.5 s to come up. The order matters: the crash has to hit a run that has
        // started.
        Simulate(5.0);
        ASSERT_TRUE(game::Motorcycle_Controller::GameStart);
        engine->FindWithTag("MainBody")->GetComponent<game::BodyTrigger>()->GameOverFn();
        Simulate(2.5);
    }

    // Looks the ad up afresh on each call and gives null when none is up, so it can also check
    // that the ad has gone. Don't keep the pointer past a close or a skip.
    sdk::ads::HouseAdPlayer* Ad() {
        engine::GameObject* ad = engine->Find("HouseAd");
        return ad ? ad->GetComponent<sdk::ads::HouseAdPlayer>() : nullptr;
    }
    float Volume() { return engine->GetSubsystem<engine::AudioSystem>()->volume(); }
    // A reference into the label itself: it needs the ad to be up and follows the text as it
    // changes.
    const std::string& Countdown() { return ComponentOf<engine::ui::Text>("HouseAd/Top/Countdown").text; }
};

TEST_F(HouseAdTest, TheContinueAdPlaysWithACountdownThenItsCloseButtonRestartsTheLevel) {
    CrashInLevelOne();
    const engine::Scene* level = engine->scenes().activeScene();
    Click("ContinueBt");
    ASSERT_NE(Ad(), nullptr);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_EQ(Volume(), 0.0f);
    // The countdown moves on although the time scale is 0, so the ad can't depend on the frozen
    // game clock.
    Simulate(1.0);
    // One second in, the whole seconds left are the length less one: an ad of 15 s would read
    // "Reward in 14".
    EXPECT_EQ(Countdown(), "Reward in " + std::to_string(static_cast<int>(Ad()->length()) - 1));
    EXPECT_EQ(engine->Find("HouseAd/Top/CloseBt"), nullptr) << "no close button before the ad has played";
    // A full length on top of the second already simulated, so the ad is well past its end and
    // still waits for the player.
    Simulate(Ad()->length());
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_EQ(engine->scenes().activeScene(), level) << "nothing paid before the player closes it";
    Click("HouseAd/Top/CloseBt");
    Simulate(1.0);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_NE(engine->scenes().activeScene(), level);
    EXPECT_EQ(engine->scenes().activeScene()->buildIndex(), 1);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(Volume(), 1.0f);
    Simulate(5.0);
    EXPECT_TRUE(game::Motorcycle_Controller::GameStart) << "the restarted run went live";
}

TEST_F(HouseAdTest, SkippingTheAdBeforeItHasPlayedPaysNothingAndGivesTheGameBack) {
    CrashInLevelOne();
    const engine::Scene* level = engine->scenes().activeScene();
    Click("ContinueBt");
    // Two seconds in, the reward is not yet earned, so leaving now must give back sound and time
    // but keep the crashed level.
    Simulate(2.0);
    Click("HouseAd/Top/SkipBt");
    Simulate(1.0);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(engine->scenes().activeScene(), level);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_FALSE(game::AdsManager::IsContinueVideo);
}

TEST_F(HouseAdTest, TheTripleRewardAdTriplesTheLevelsStarsAndSavesThem) {
    CrashInLevelOne(400);
    // A finished run of 1250 stars, already banked.
    game::GameManage::Stars = 1250;
    auto& manage = ComponentOf<game::GameManage>("Canvas");
    manage.X3But();
    ASSERT_NE(Ad(), nullptr);
    // The extra 0.2 s carries the clock safely past the end, where the close button appears.
    Simulate(Ad()->length() + 0.2);
    Click("HouseAd/Top/CloseBt");
    Simulate(2.0);
    // 3 × 1250 = 3750 for the run. The total grows by only 2 × 1250 = 2500, because the first 1250
    // count as banked already, which gives 2900 in the file.
    EXPECT_EQ(game::GameManage::Stars, 3750);
    const game::SaveData saved = game::SaveStore(dataDir.path() / "Models.bin").Read().data;
    EXPECT_EQ(saved.TotalStars, 400 + 2500);
    // The saved levels are indexed from zero, so level 1 is entry 0.
    EXPECT_EQ(saved.levels[0].Stars, 3750);
}

}
