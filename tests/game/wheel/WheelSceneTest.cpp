// The unlock screen with its prize wheel, headless, as a player uses it: the free spin, the spin for an ad,
// what is paid and saved, and the free-spin countdown.

#include "SceneTest.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/rewards/OrvaneWheel.h"
#include "game/rewards/OrvaneWheelConfig.h"
#include "game/rewards/TimerForSpin.h"
#include "game/rewards/WheelRules.h"
#include "game/services/AdsManager.h"
#include "game/state/DataStore.h"
#include "game/state/SaveStore.h"
#include "sdk/ads/FakeAdService.h"

#include <gtest/gtest.h>

namespace {

using game::OrvaneWheel;
using namespace std::chrono_literals;

constexpr int kUnlockScene = 22;

// Each test opens the unlock screen with a fake ad service and a network that reports itself
// reachable, so the ad spin depends on nothing outside. The usual path is Open, a click on a spin
// button, UntilStopped, then enough simulated time for the payout.
class WheelSceneTest : public testing_support::SceneTest {
protected:
    WheelSceneTest() {
        auto fake = std::make_unique<sdk::ads::FakeAdService>();
        // The plain pointer is taken before the service is moved into its host. The host owns it
        // from then on, and the tests use the pointer to steer the ads.
        ads = fake.get();
        engine->GetSubsystem<sdk::ads::AdServiceHost>()->SetService(std::move(fake));
        engine->application().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    /// The unlock screen on a record with these totals; every sector pays `prize` when given.
    void Open(int stars, int hearts, std::optional<int> prize = std::nullopt) {
        game::SaveData record;
        record.TotalStars = stars;
        record.TotalHeart = hearts;
        ASSERT_TRUE(game::SaveStore(dataDir.path() / "Models.bin").Save(record));
        // A store kept from an earlier screen keeps its record in memory, as the game does.
        game::DataStore::saveData = record;
        LoadScene(kUnlockScene);
        if (prize) {
            auto& config = ComponentOf<game::OrvaneWheelConfig>("Canvas/FortuneWheel");
            // Overwrites the values and keeps their number, so the sector angles stay as they are.
            // It comes after the load, which brings the config, and before the first frame. The
            // amount also decides the kind: the tests see 3 paid in hearts, 250 and 500 in stars.
            config.prizes.assign(config.prizes.size(), *prize);
        }
        Step(1);
    }
    OrvaneWheel& Wheel() { return ComponentOf<OrvaneWheel>("FortuneWheel"); }
    const std::string& Label(const std::string& path) { return ComponentOf<engine::ui::Text>(path).text; }
    bool Locked(const std::string& path) { return !ComponentOf<engine::ui::Selectable>(path).interactable; }
    game::SaveData Saved() { return game::SaveStore(dataDir.path() / "Models.bin").Read().data; }
    /// Frames until the wheel stops turning (the celebration begins).
    void UntilStopped() {
        // At most 600 frames, about 10 s. Every prize brings up one of the two win objects, a zero
        // prize included. FAIL leaves this helper but not the test that called it.
        for (int i = 0; i < 60 * 10; ++i) {
            Step(1);
            if (engine->Find("Canvas/WinStars") || engine->Find("Canvas/WinHearts")) {
                return;
            }
        }
        FAIL() << "the wheel never stopped";
    }

    sdk::ads::FakeAdService* ads = nullptr;
};

TEST_F(WheelSceneTest, TheFreeSpinLocksTheScreenThenPaysTheStarsOnceAndOffersTheAdSpin) {
    Open(1000, 2, 500);
    EXPECT_EQ(Label("Canvas/CoinsPill/CoinsText"), "1,000");
    EXPECT_EQ(Label("Canvas/FortuneWheel/Wheel/Parts/Part3/Chip/Value"), "500");
    Click("Canvas/SpinBt");
    EXPECT_TRUE(Wheel().spinning);
    EXPECT_EQ(engine->Find("Canvas/SpinBt"), nullptr);
    for (const char* button : {"Canvas/HomeBt", "Canvas/NextBt", "Canvas/VespaCard/VespaButton",
                               "Canvas/GhostRiderCard/GhostRiderButton", "Canvas/BatManCard/BatManButton"}) {
        EXPECT_TRUE(Locked(button)) << button;
    }
    EXPECT_EQ(engine->Find("Canvas/NextBt/NextSprite"), nullptr);
    EXPECT_EQ(Label("Canvas/FortuneWheel/Selected/SelectedText"), "500");

    UntilStopped();
    // The stop index differs from spin to spin, so the expected angle is worked out from the one
    // the wheel reports: eight sectors of 45 degrees after five full turns.
    const float end = game::wheel::StopAngle(45, Wheel().lastStopIndex(), 5);
    const engine::Quaternion expected = engine::QuaternionFromEuler({0.0f, 0.0f, end});
    const engine::Quaternion actual = Object("Canvas/FortuneWheel/Wheel").transform().localRotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 then means equal. Full turns leave no trace in it: -1890 degrees compares equal
    // to -90.
    EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1.0f, 1e-4f) << "stopped at the stop angle";
    // The label counts for 1.5 s but the payout at 1.2 s cuts it short.
    Simulate(1.1);
    const std::string counting = Label("Canvas/CoinsPill/CoinsText");
    EXPECT_NE(counting, "1,500");
    EXPECT_EQ(Saved().TotalStars, 1000) << "nothing paid before the celebration ends";
    // The total is now 1.3 s, past the payout but short of the 1.5 s count, so a label at 1,500
    // was set by the payout.
    Simulate(0.2);
    EXPECT_EQ(Label("Canvas/CoinsPill/CoinsText"), "1,500");
    EXPECT_EQ(Saved().TotalStars, 1500);
    EXPECT_EQ(Saved().TotalHeart, 2);
    EXPECT_FALSE(Wheel().spinning);
    EXPECT_FALSE(Locked("Canvas/HomeBt"));
    EXPECT_NE(engine->Find("Canvas/SpinAdBt"), nullptr);
    EXPECT_EQ(Label("Canvas/FortuneWheel/Selected/SelectedText"), "");
    // Long enough for the label's own count to have run out, so a second payment at its end would
    // show.
    Simulate(2.0);
    EXPECT_EQ(Saved().TotalStars, 1500) << "paid once";
}

TEST_F(WheelSceneTest, AHeartPrizeAddsHeartsAndAZeroPrizeAddsNothingButStillSaves) {
    for (int prize : {3, 0}) {
        SCOPED_TRACE(prize);
        // Opening again resets the record and brings back the free spin for the next prize.
        Open(1000, 2, prize);
        Click("Canvas/SpinBt");
        UntilStopped();
        Simulate(1.3);
        EXPECT_EQ(Saved().TotalHeart, 2 + prize);
        EXPECT_EQ(Saved().TotalStars, 1000);
        EXPECT_EQ(Label("Canvas/HeartPill/HeartText"), std::to_string(2 + prize));
    }
}

TEST_F(WheelSceneTest, LeavingDuringTheCelebrationStillPaysThePrizeExactlyOnce) {
    Open(1000, 0, 500);
    Click("Canvas/SpinBt");
    UntilStopped();
    // Before the payout at 1.2 s, so the prize is won but not yet paid when the scene goes.
    Simulate(0.5);
    LoadScene(19);
    Step(2);
    EXPECT_EQ(Saved().TotalStars, 1500);
    // The copy in memory has to agree with the file, as the next screen works from it and a later
    // save would write it out.
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 1500);
    // Coming back to the screen must not pay the same prize again.
    LoadScene(kUnlockScene);
    Step(2);
    EXPECT_EQ(Saved().TotalStars, 1500);
    EXPECT_EQ(Label("Canvas/CoinsPill/CoinsText"), "1,500");
}

TEST_F(WheelSceneTest, TheAdSpinTurnsOnFromWhereTheFreeSpinStoppedAndPaysAgain) {
    Open(1000, 0, 250);
    Click("Canvas/SpinBt");
    UntilStopped();
    Simulate(1.3);
    ASSERT_EQ(Saved().TotalStars, 1250);
    Click("Canvas/SpinAdBt");
    EXPECT_EQ(engine->Find("Canvas/SpinAdBt"), nullptr);
    ASSERT_NE(ads->lastAd(), nullptr);
    // The wheel waits for the ad: the click shows it, and the spin is checked once it has been
    // watched and closed.
    ASSERT_TRUE(ads->lastAd()->shown);
    ads->lastAd()->WatchAndClose();
    EXPECT_TRUE(Wheel().spinning);
    UntilStopped();
    Simulate(1.3);
    // 1000 + 250 for the free spin + 250 for the ad spin.
    EXPECT_EQ(Saved().TotalStars, 1500);
    EXPECT_EQ(engine->Find("Canvas/SpinAdBt"), nullptr) << "one ad spin per opening";
    EXPECT_EQ(engine->Find("Canvas/SpinBt"), nullptr);
}

TEST_F(WheelSceneTest, OfflineTheAdSpinShowsTheNoticeAndKeepsItsButton) {
    Open(0, 0, 250);
    Click("Canvas/SpinBt");
    UntilStopped();
    Simulate(1.3);
    // The network goes away after the free spin, since the ad spin's button appears once that has
    // been paid.
    engine->application().OverrideReachability(engine::NetworkReachability::NotReachable);
    Click("Canvas/SpinAdBt");
    EXPECT_NE(engine->Find("Canvas/WheelInternetCheck"), nullptr);
    EXPECT_NE(engine->Find("Canvas/SpinAdBt"), nullptr);
}

TEST_F(WheelSceneTest, WithNoAdReadyTheAdSpinSaysSoAndKeepsItsButtonForTheNextTry) {
    Open(0, 0, 250);
    Click("Canvas/SpinBt");
    UntilStopped();
    Simulate(1.3);
    // The ad is already there, so its flag is turned off on the object itself. The same ad is
    // turned on again for the second try.
    ads->lastAd()->canShow = false;
    Click("Canvas/SpinAdBt");
    EXPECT_NE(engine->Find("AdsManager/NoVideoNotice"), nullptr);
    EXPECT_NE(engine->Find("Canvas/SpinAdBt"), nullptr);
    // The failed try must leave no spin pending that a later ad could set off.
    EXPECT_FALSE(game::AdsManager::IsSpinVideo);
    ads->lastAd()->canShow = true;
    Click("Canvas/SpinAdBt");
    ads->lastAd()->WatchAndClose();
    UntilStopped();
    Simulate(1.3);
    // 250 from the free spin and 250 from the second try: the failed one paid nothing.
    EXPECT_EQ(Saved().TotalStars, 500);
}

TEST_F(WheelSceneTest, TheCountdownStartsFreshOrEndsAtOnceOnAnOldOrUnreadableStamp) {
    Open(0, 0);
    // The wall clock runs on while the scene opens: on a busy machine a second or so goes by.
    EXPECT_EQ(Label("Canvas/NextFreeSpin").substr(0, 22), "Next Free Spin: 0:29:5");

    // A minute more than the 30 minutes the countdown runs.
    const auto old = std::chrono::system_clock::now() - 31min;
    for (const std::string& stamp : {game::wheel::FormatTimerStamp(old), std::string("not a date")}) {
        SCOPED_TRACE(stamp);
        prefs().SetString(game::TimerForSpin::TIMER_KEY, stamp);
        LoadScene(kUnlockScene);
        // The countdown is still there after the load and goes on the first frame, so it must be
        // looked for before the step.
        ASSERT_NE(engine->Find("Canvas/NextFreeSpin"), nullptr);
        Step(1);
        EXPECT_EQ(engine->Find("Canvas/NextFreeSpin"), nullptr) << "ended on the first frame";
    }
}

TEST_F(WheelSceneTest, PausingTheGameWritesTheStampInIsoLocalTimeAndTheStarTotal) {
    // Whole seconds, as the stamp's text holds no fractions.
    const auto stamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() - 10min);
    // Stored before the screen opens, so that the countdown goes on from it. Ten minutes gone
    // leave just under twenty, and the label then starts with 0:1.
    prefs().SetString(game::TimerForSpin::TIMER_KEY, game::wheel::FormatTimerStamp(stamp));
    Open(4321, 0);
    EXPECT_EQ(Label("Canvas/NextFreeSpin").substr(0, 19), "Next Free Spin: 0:1");
    engine->SetApplicationPaused(true);
    Step(1);
    // The pause writes the moment the countdown started, not the moment of the pause, so the
    // waiting time does not begin again.
    EXPECT_EQ(prefs().GetString(game::TimerForSpin::TIMER_KEY), game::wheel::FormatTimerStamp(stamp));
    // The default of -1 tells a total that was not written from a written zero.
    EXPECT_EQ(prefs().GetInt(OrvaneWheel::COINS_COUNT, -1), 4321);
}

}
