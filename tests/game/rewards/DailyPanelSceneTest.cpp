/*
 * Plays through the daily reward panel in the home scene, from the answer of the time service to
 * the claim, the save and the notifications. The fixture installs a redirected HTTP client and a
 * fake notification service before a scene is loaded, because the panel asks for the time as soon
 * as it starts. Tests that need a history call ClaimedBefore ahead of LoadScene, then
 * WaitForClock, and only then look at the panel. Claims and closing go through the real buttons,
 * and results are read from labels, preferences, the record and the log.
 */
#include "SceneTest.h"
#include "TimeServer.h"

#include "engine/ui/Text.h"
#include "game/rewards/DailyRewards.h"
#include "game/rewards/DailyRewardsInterface.h"
#include "game/services/OrvaneNotifications.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace game::rewards {
namespace {

constexpr int kHome = 19;

/// The home screen with its time services pointed at a local server and a recording notification service.
class DailyPanelTest : public testing_support::SceneTest {
protected:
    DailyPanelTest() {
        UseService("/good");
        OrvaneNotifications::SetService(notifications);
        engine->application().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // The service is installed through a static setter and would otherwise stay in place after
    // this fixture is gone.
    ~DailyPanelTest() override { OrvaneNotifications::SetService(nullptr); }

    void UseService(const std::string& path) { DailyRewardsCore::SetHttpClient(MakeRedirectingClient(server.Url(path))); }

    DailyRewards& Rewards() { return ComponentOf<DailyRewards>("Canvas/DailyRewards"); }

    /// Frames until the time base has answered (or failed); real time passes for the local server.
    void WaitForClock() {
        // At most 400 frames with 2 ms of real time each, so the server gets at least 0.8 s to
        // answer. An initialised panel and a failed connection both end the wait.
        for (int i = 0; i < 400; ++i) {
            DailyRewards* rewards = engine->FindObjectOfType<DailyRewards>(true);
            if (rewards && (rewards->isInitialized || rewards->isErrorConnect)) {
                // Gives the panel two more frames to react to the answer before a test looks at
                // it.
                Step(2);
                return;
            }
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "the time base never finished";
    }

    bool Shown(const std::string& path) {
        engine::GameObject* object = engine->Find(path);
        // An object that does not exist counts as not shown, so a mistyped path would also satisfy
        // an EXPECT_FALSE.
        return object && object->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) { return ComponentOf<engine::ui::Text>(path).text; }

    /// A returning player: the panel has initialised before, and `day` was claimed `hoursAgo` before the
    /// local service's time.
    void ClaimedBefore(int day, int hoursAgo) {
        // Without this mark the panel would treat the start as its very first and stay closed even
        // with a reward waiting.
        prefs().SetInt(prefs::kFirstReward, 1);
        prefs().SetInt(prefs::kLastReward, day);
        // Counted from the service's time and not the machine's: 30 hours before gives 2026-12-24
        // at 00:00, whatever day the test runs on.
        TimePoint serviceTime = *ParseRoundTrip("2026-12-25T06:00:00.0000000Z");
        prefs().SetString(prefs::kLastRewardTime, FormatRoundTrip(serviceTime - std::chrono::hours(hoursAgo)));
    }

    TimeServer server;
    std::shared_ptr<sdk::notifications::FakeNotificationService> notifications =
        std::make_shared<sdk::notifications::FakeNotificationService>();
    const std::string window = "Canvas/DailyRewards/Panel/Window";
};

TEST_F(DailyPanelTest, FirstUseClaimsDayOneThroughTheRealButtons) {
    LoadScene(kHome);
    WaitForClock();
    EXPECT_FALSE(Shown("Canvas/DailyRewards/Panel")) << "the very first initialisation does not open the panel";
    EXPECT_EQ(prefs().GetInt(prefs::kFirstReward, 0), 1);
    EXPECT_EQ(Rewards().availableReward, 1);

    Click("DailyRewardBt");
    ASSERT_TRUE(Shown("Canvas/DailyRewards/Panel"));
    EXPECT_TRUE(Shown(window + "/List/Content/Day1/Glow"));
    EXPECT_FALSE(Shown(window + "/List/Content/Day2/Glow"));
    EXPECT_EQ(TextOf(window + "/List/Content/Day2/Amount"), "250 Stars");
    EXPECT_EQ(TextOf(window + "/TimeDue"), "You can claim your reward!");
    // While a reward waits, the panel offers the claim button and no plain way to close.
    EXPECT_FALSE(Shown(window + "/CloseBt"));
    const int heartsBefore = DataStore::saveData.TotalHeart;

    Click("ClaimBt");
    ASSERT_TRUE(Shown(window + "/RewardPanel"));
    EXPECT_EQ(TextOf(window + "/RewardPanel/Message"), "You got 1 Hearts!");
    EXPECT_EQ(DataStore::saveData.TotalHeart, heartsBefore + 1);
    EXPECT_EQ(TextOf(window + "/Hearts/TotalHeart"), std::to_string(heartsBefore + 1));
    EXPECT_EQ(prefs().GetInt(prefs::kLastReward, 0), 1);
    EXPECT_TRUE(log.Contains("ID 0 Reward [1 Hearts] Claimed!"));
    // Called directly, because after a claim the button no longer leads here. It must log an error
    // and leave the hearts as they are.
    Rewards().ClaimPrize();
    EXPECT_TRUE(log.Contains("Error! The player is trying to claim the same reward twice.", engine::LogLevel::Error));
    EXPECT_EQ(DataStore::saveData.TotalHeart, heartsBefore + 1) << "a second claim pays nothing";

    Click("CloseRewardBt");
    EXPECT_FALSE(Shown("Canvas/DailyRewards/Panel")) << "keepOpen is off in the home scene";
    Click("DailyRewardBt");
    Step(2);
    // The next claim is due 24 hours after this one and a moment has already passed, so the text
    // begins with 23:59. The seconds vary and are left out of the comparison.
    EXPECT_TRUE(TextOf(window + "/TimeDue").starts_with("Come back in 23:59:")) << TextOf(window + "/TimeDue");
    EXPECT_TRUE(Shown(window + "/CloseBt"));
    EXPECT_FALSE(Shown(window + "/ClaimBt"));
    EXPECT_TRUE(Shown(window + "/List/Content/Day1/Check"));

    // The save file holds the heart after a restart, and the day stays claimed.
    RestartGame();
    // The client has to be in place again before the scene loads, since the panel sends its
    // request on starting.
    DailyRewardsCore::SetHttpClient(MakeRedirectingClient(server.Url("/good")));
    LoadScene(kHome);
    WaitForClock();
    EXPECT_EQ(DataStore::saveData.TotalHeart, heartsBefore + 1);
    // 0 means that no day can be claimed now.
    EXPECT_EQ(Rewards().availableReward, 0);
    EXPECT_FALSE(Shown("Canvas/DailyRewards/Panel"));
}

TEST_F(DailyPanelTest, AWaitingDayOpensThePanelByItself) {
    // Day 3 was claimed 30 hours ago, more than the 24 hours a player has to wait, so day 4 is
    // ready.
    ClaimedBefore(3, 30);
    LoadScene(kHome);
    WaitForClock();
    ASSERT_TRUE(Shown("Canvas/DailyRewards/Panel"));
    EXPECT_EQ(Rewards().availableReward, 4);
    EXPECT_TRUE(Shown(window + "/List/Content/Day4/Glow"));
    const int starsBefore = DataStore::saveData.TotalStars;
    Click("ClaimBt");
    EXPECT_EQ(TextOf(window + "/RewardPanel/Message"), "You got 500 Stars!");
    EXPECT_EQ(DataStore::saveData.TotalStars, starsBefore + 500);
}

TEST_F(DailyPanelTest, NoWaitingDayLeavesThePanelClosed) {
    // Only 2 of the 24 hours have passed, so the panel initialises but has nothing to offer.
    ClaimedBefore(3, 2);
    LoadScene(kHome);
    WaitForClock();
    EXPECT_TRUE(Rewards().isInitialized);
    EXPECT_FALSE(Shown("Canvas/DailyRewards/Panel"));
}

TEST_F(DailyPanelTest, EveryServiceFailingLeavesThePanelUninitialisedAndClosed) {
    UseService("/error");
    // The same history that opens the panel in the test for a waiting day, so here the failing
    // clock is what keeps it closed.
    ClaimedBefore(3, 30);
    LoadScene(kHome);
    WaitForClock();
    EXPECT_FALSE(Rewards().isInitialized);
    EXPECT_TRUE(Rewards().isErrorConnect);
    EXPECT_FALSE(Shown("Canvas/DailyRewards/Panel"));
    EXPECT_TRUE(log.Contains("Retrying connection 3"));
}

/// A time service that never answers: the query stays in flight for as long as the test likes.
class SilentHttpClient : public sdk::net::HttpClient {
public:
    std::shared_ptr<const sdk::net::PendingResponse> Get(const std::string&, std::chrono::milliseconds) override {
        // Nothing keeps or completes this response, so whoever polls it goes on waiting.
        return std::make_shared<sdk::net::PendingResponse>();
    }
};

// Leaving home, or quitting, while the time service has not answered yet ends the waiting routine; it let
// go of its query twice once (a routine's `co_await` operand destroyed twice by the compiler), which broke
// the heap a moment later.
TEST_F(DailyPanelTest, LeavingHomeOrQuittingWhileTheClockIsAskedForLetsGoOfTheQueryOnce) {
    for (const bool quit : {false, true}) {
        auto client = std::make_shared<SilentHttpClient>();
        DailyRewardsCore::SetHttpClient(client);
        LoadScene(kHome);
        Step(3);
        ASSERT_FALSE(Rewards().isInitialized || Rewards().isErrorConnect) << "still asking";
        // The count of owners is the measure. In a passing run it is 3: this test,
        // DailyRewardsCore and the query in flight. When the query goes it must fall to 2, and a
        // second release would make it 1.
        const long asking = client.use_count();
        if (quit) {
            engine->Shutdown();
        } else {
            LoadScene(17);
            Step(2);
        }
        EXPECT_EQ(client.use_count(), asking - 1) << (quit ? "quit" : "left") << ": the query went, once";
        DailyRewardsCore::SetHttpClient(nullptr);
        // With the client taken out of DailyRewardsCore, just this test's own pointer may be left.
        // Anything higher means that a query still holds on to it.
        EXPECT_EQ(client.use_count(), 1);
        if (quit) {
            // The engine was shut down above, so the game is started again for the fixture's
            // teardown.
            RestartGame();
        }
    }
}

TEST_F(DailyPanelTest, WithoutAConnectionTheNoticeShowsInstead) {
    engine->application().OverrideReachability(engine::NetworkReachability::NotReachable);
    // Day 4 would be waiting and would open the panel by itself, so the missing connection is what
    // puts the notice in its place.
    ClaimedBefore(3, 30);
    LoadScene(kHome);
    WaitForClock();
    EXPECT_FALSE(Shown("Canvas/DailyRewards/Panel"));
    EXPECT_TRUE(Shown("Canvas/DailyRewards/InternetCheck"));
    Click("InternetOkBt");
    EXPECT_FALSE(Shown("Canvas/DailyRewards/InternetCheck"));
    Click("DailyRewardBt");
    EXPECT_TRUE(Shown("Canvas/DailyRewards/InternetCheck"));
}

TEST_F(DailyPanelTest, LeavingSchedulesTheNoticesAndTheReminderAndReturningCancelsThem) {
    LoadScene(kHome);
    WaitForClock();
    engine->SetApplicationFocused(false);
    Step(1);
    // Nothing has been claimed yet, so day 1 is ready already and its notice is expected after one
    // minute instead of a day. The tolerance of 5 seconds covers the time between scheduling and
    // this reading.
    auto inOneMinute = std::chrono::system_clock::now() + std::chrono::minutes(1);
    bool claimNotice = false;
    bool reminder = false;
    for (const auto& n : notifications->pending) {
        EXPECT_EQ(n.title, engine->application().productName());
        if (n.text == "Claim Your Reward") {
            claimNotice = true;
            EXPECT_NEAR(std::chrono::duration<double>(n.fireTime - inOneMinute).count(), 0.0, 5.0);
            EXPECT_EQ(n.customData, "Opened from Orvane Notification");
        } else {
            reminder = true;
            // The text is drawn at random, so one of the three has to match.
            EXPECT_TRUE(n.text == "We Miss You" || n.text == "Please Come Back" || n.text == "More places to explore")
                << n.text;
            EXPECT_EQ(n.repeatInterval, std::chrono::hours(72));
            auto in72Hours = std::chrono::system_clock::now() + std::chrono::hours(72);
            EXPECT_NEAR(std::chrono::duration<double>(n.fireTime - in72Hours).count(), 0.0, 5.0);
            EXPECT_EQ(n.customData, "Opened from Notification");
        }
    }
    EXPECT_TRUE(claimNotice);
    EXPECT_TRUE(reminder);

    engine->SetApplicationFocused(true);
    Step(1);
    EXPECT_TRUE(notifications->pending.empty());
    // One claim notice and one reminder were waiting, which makes two cancelled on return.
    EXPECT_EQ(notifications->cancelled, 2);
}

TEST_F(DailyPanelTest, AfterAClaimLeavingSchedulesTheNoticeForTheNextDay) {
    ClaimedBefore(2, 3);
    LoadScene(kHome);
    WaitForClock();
    engine->SetApplicationFocused(false);
    Step(1);
    auto claimNotice = std::find_if(notifications->pending.begin(), notifications->pending.end(),
                                    [](const auto& n) { return n.text == "Claim Your Reward"; });
    ASSERT_NE(claimNotice, notifications->pending.end());
    // The claim was 3 hours ago and the wait is 24, so 21 hours remain. The clock query adds the
    // device's seconds to the service's answer, which can move the result by almost a minute,
    // hence the wide tolerance of 70 seconds.
    auto in21Hours = std::chrono::system_clock::now() + std::chrono::hours(21);
    EXPECT_NEAR(std::chrono::duration<double>(claimNotice->fireTime - in21Hours).count(), 0.0, 70.0);
}

TEST_F(DailyPanelTest, ReminderTextsAreDrawnFromAllThree) {
    LoadScene(kHome);
    WaitForClock();
    std::set<std::string> texts;
    // With equal chances, 60 draws miss one of the three texts less than once in ten billion runs,
    // so the test is random but not flaky.
    for (int i = 0; i < 60; ++i) {
        engine->SetApplicationFocused(false);
        Step(1);
        engine->SetApplicationFocused(true);
        Step(1);
    }
    // Reads the full history in `scheduled`, because coming back empties `pending`. The repeat
    // interval picks out the reminders; a claim notice among them would make a fourth text.
    for (const auto& n : notifications->scheduled) {
        if (n.repeatInterval) {
            texts.insert(n.text);
        }
    }
    EXPECT_EQ(texts.size(), 3u);
}

/// The test build of home, with the panel's test buttons.
class DailyPanelTestBuild : public DailyPanelTest {
protected:
    void LoadTestBuild() {
        // Loads another scene file under home's build index, so the rest of the game takes it for
        // the home scene.
        engine->scenes().LoadSceneFile(testing_support::TestDataDir() / "scenes" / "home_test.json", kHome);
        Step(1);
    }
};

TEST_F(DailyPanelTestBuild, TestButtonsMoveTheClockAndReset) {
    // With the first start behind it and no claim stored, the panel opens by itself on day 1, so
    // the claim button can be pressed straight away.
    prefs().SetInt(prefs::kFirstReward, 1);
    LoadTestBuild();
    WaitForClock();
    ASSERT_TRUE(Shown(window + "/DebugPanel"));
    Click("ClaimBt");
    Click("CloseRewardBt");
    Click("DailyRewardBt");
    Click("AdvanceHourBt");
    Step(1);
    // One hour taken off the 24 leaves just under 23, hence 22:59.
    EXPECT_TRUE(TextOf(window + "/TimeDue").starts_with("Come back in 22:59:")) << TextOf(window + "/TimeDue");
    // Another day brings the clock to 25 hours after the claim, past the 24 needed, so day 2
    // becomes ready.
    Click("AdvanceDayBt");
    EXPECT_EQ(Rewards().availableReward, 2);
    EXPECT_TRUE(Shown(window + "/ClaimBt"));
    // The reset returns to day 1 by removing the stored claim, and it also takes back the 25 hours
    // added by the buttons.
    Click("ResetBt");
    EXPECT_EQ(Rewards().availableReward, 1);
    EXPECT_FALSE(prefs().HasKey(prefs::kLastReward));
    EXPECT_FALSE(prefs().HasKey(prefs::kLastRewardTime));
    EXPECT_EQ(Rewards().debugTime.count(), 0);
}

TEST_F(DailyPanelTest, TheHomeSceneHasNoTestButtons) {
    LoadScene(kHome);
    WaitForClock();
    // Asks for the object itself and not whether it is shown, because a hidden test panel must not
    // be in the home scene either.
    EXPECT_EQ(engine->Find(window + "/DebugPanel"), nullptr);
    EXPECT_FALSE(Rewards().GetComponent<DailyRewardsInterface>()->isDebug);
}

} // namespace
} // namespace game::rewards
