// The advertising manager against the scriptable ad service, in real level scenes: what each request does
// on and off line, what a closing ad pays and in what order, and that the game is frozen and silent only
// while an ad is up.

#include "ClassWideState.h"
#include "SceneTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/services/AdsManager.h"
#include "game/services/ExtraSpin.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"
#include "sdk/ads/FakeAdService.h"

#include <gtest/gtest.h>

namespace {

using game::AdsManager;
using sdk::ads::FakeAdService;

// The wheel as the advertising manager sees it: notes each spin and what had been paid before it.
class SpinRecorder : public engine::Component, public game::ExtraSpin {
public:
    int spins = 0;
    // -1 can't be mistaken for a real total, so it marks that no spin has happened yet.
    std::int32_t totalStarsAtSpin = -1;
    void OnClickSpin() override {
        ++spins;
        // Copies the total at the moment of the spin, which lets a test tell whether another
        // reward was added before or after it.
        totalStarsAtSpin = game::DataStore::saveData.TotalStars;
    }
};

class AdsManagerTest : public testing_support::SceneTest {
protected:
    // The host takes ownership of the fake, and `ads` stays behind as a plain pointer for
    // scripting and inspecting it, valid only while the host keeps that service. Reachability is
    // forced to online so that results don't depend on the machine's network.
    AdsManagerTest() {
        auto fake = std::make_unique<FakeAdService>();
        ads = fake.get();
        engine->GetSubsystem<sdk::ads::AdServiceHost>()->SetService(std::move(fake));
        engine->application().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    /// Level `level` started from the map on a record with the tutorial done; the level holds its own
    /// advertising manager, as a level started directly needs one.
    void StartLevel(int level, int hearts = 0, int totalStars = 0) {
        game::SaveData record;
        record.isTutorialComplete = true;
        record.TotalHeart = hearts;
        record.TotalStars = totalStars;
        // The record goes both to disk and into `DataStore`, so the level starts with the two in
        // agreement and a later read of the file shows what the game saved. A failed ASSERT here
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(game::SaveStore(dataDir.path() / "Models.bin").Save(record));
        game::DataStore::saveData = record;
        prefs().SetInt(game::prefs::kCurrentLevel, level);
        prefs().SetInt(game::prefs::kCurrentVehicle, 0);
        LoadScene(level);
        Step(2);
    }

    // Puts one more manager into the running scene from its prefab, then runs a frame so that it
    // can start, or give way to the one already there.
    void AddManager() {
        engine->Instantiate(engine->prefabs().Load("prefabs/services/ads_manager.json"), {0, 0, 0},
                            engine::Quaternion(1, 0, 0, 0));
        Step(1);
    }

    // The recorder belongs to its game object, so the returned reference dies when a test destroys
    // that object.
    SpinRecorder& AddWheel() {
        return *engine->CreateGameObject("FortuneWheel").AddComponent<SpinRecorder>();
    }

    // Throws instead of dereferencing null, so a test without a manager fails with a message
    // rather than crashing the whole run.
    AdsManager& Manager() {
        if (!AdsManager::Instance) {
            throw std::runtime_error("no advertising manager");
        }
        return *AdsManager::Instance;
    }
    float Volume() { return engine->GetSubsystem<engine::AudioSystem>()->volume(); }
    float TimeScale() { return engine->time().timeScale(); }
    // The pending flags are static: they belong to the class, not to one manager or one ad, and
    // can outlast the ad that set them.
    bool AnyFlag() { return AdsManager::IsContinueVideo || AdsManager::Isx3Video || AdsManager::IsSpinVideo; }
    const engine::Scene* Active() { return engine->scenes().activeScene(); }

    FakeAdService* ads = nullptr;
};

using Request = void (AdsManager::*)();
// Pointers to member functions let one loop put the three requests through the same checks.
const Request kRequests[] = {&AdsManager::RequestContinueRewardAd, &AdsManager::RequestX3RewardAd,
                             &AdsManager::RequestSpinRewardAd};

TEST_F(AdsManagerTest, TheManagerLoadsAnAdAtStartAndOutlivesSceneLoadsAsTheOnlyOne) {
    StartLevel(1);
    EXPECT_TRUE(ads->pauseOnBackground);
    EXPECT_EQ(ads->loadCount, 1);
    ASSERT_NE(ads->lastAd(), nullptr);
    EXPECT_EQ(Manager().rewardedAd.get(), ads->lastAd());
    EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
    EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : fake response"));
    EXPECT_EQ(engine->FindWithTag("AdsManager"), engine->Find("AdsManager"));
    // Keeps the address, so the check after the scene change proves it is the same object and not
    // an equal replacement.
    AdsManager* first = &Manager();

    LoadScene(2); // which brings a copy of its own
    AddManager();
    Step(2);
    EXPECT_EQ(&Manager(), first);
    EXPECT_EQ(engine->FindGameObjectsWithTag("AdsManager").size(), 1u);
    EXPECT_EQ(ads->loadCount, 1) << "the copy started no load of its own";
}

TEST_F(AdsManagerTest, OfflineEachRequestShowsTheNoticeAndSetsNoFlag) {
    StartLevel(1);
    engine->application().OverrideReachability(engine::NetworkReachability::NotReachable);
    for (Request request : kRequests) {
        // Hides the notice left by the previous pass, so each request has to bring it up itself.
        Manager().InternetCheck->SetActive(false);
        (Manager().*request)();
        Step(1);
        EXPECT_TRUE(Object("AdsManager/InternetCheck").activeSelf());
        EXPECT_FALSE(AnyFlag());
        EXPECT_FALSE(ads->lastAd()->shown);
        EXPECT_EQ(TimeScale(), 1.0f);
    }
    Click("AdsManager/InternetCheck/Card/OkBt");
    EXPECT_EQ(engine->Find("AdsManager/InternetCheck"), nullptr) << "OK closes the notice";
}

TEST_F(AdsManagerTest, WhileAnAdIsUpTheGameIsFrozenAndSilentAndAfterItClosesOrFailsItIsBack) {
    StartLevel(1);
    // The failing pass must come last: the check after the loop reads the flag as the failed open
    // left it, and a normal close pays the reward and clears it.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed to open" : "closed");
        Manager().RequestX3RewardAd();
        // Held across the close, since `destroyed` is read afterwards and `lastAd()` has by then
        // moved on to the next ad.
        sdk::ads::FakeRewardedAd* ad = ads->lastAd();
        ASSERT_TRUE(ad->shown);
        EXPECT_EQ(TimeScale(), 0.0f);
        EXPECT_EQ(Volume(), 0.0f);
        Step(3);
        if (fails) {
            ad->FailToOpen("no fill");
        } else {
            ad->WatchAndClose();
        }
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(Volume(), 1.0f);
        EXPECT_TRUE(ad->destroyed);
        EXPECT_NE(ads->lastAd(), ad) << "the next ad is loaded";
        Step(1);
    }
    EXPECT_TRUE(log.Contains("Rewarded ad failed to open full screen content with error : no fill",
                             engine::LogLevel::Error));
    EXPECT_TRUE(AdsManager::Isx3Video) << "a failed open keeps the reward pending for the next ad";
}

TEST_F(AdsManagerTest, ThePendingRewardsArePaidAtOneCloseContinueThenSpinThenTriple) {
    // 400 stars in total, and 100 for the run set below. The triple reward adds twice the run's
    // stars, 2 × 100, so the total ends at 600.
    StartLevel(1, 0, 400);
    SpinRecorder& wheel = AddWheel();
    game::GameManage::Stars = 100;
    // Pending from ads that were shown and failed to open.
    AdsManager::IsContinueVideo = true;
    AdsManager::IsSpinVideo = true;
    const engine::Scene* level = Active();

    Manager().RequestX3RewardAd();
    ads->lastAd()->WatchAndClose();
    EXPECT_EQ(wheel.spins, 1);
    EXPECT_EQ(wheel.totalStarsAtSpin, 400) << "the spin is paid before the triple reward";
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 400 + 200);
    EXPECT_FALSE(AnyFlag());
    // The scene change is looked for one frame after the close, while the rewards and flags above
    // are already settled when `WatchAndClose` returns.
    Step(1);
    EXPECT_NE(Active(), level) << "the level was loaded again";
    EXPECT_EQ(Active()->buildIndex(), 1);
    // Read back from disk, so the reward is shown to be saved and not just held in memory.
    EXPECT_EQ(game::SaveStore(dataDir.path() / "Models.bin").Read().data.TotalStars, 600);
}

TEST_F(AdsManagerTest, AnExtraSpinAdClosingAfterTheWheelIsGonePaysNothingAndClearsTheFlag) {
    StartLevel(1);
    SpinRecorder& wheel = AddWheel();
    Manager().RequestSpinRewardAd();
    ASSERT_TRUE(AdsManager::IsSpinVideo);
    // The wheel goes away between the request and the close. The step lets the destruction finish,
    // so the closing ad finds no wheel to spin; `wheel` is not valid after this.
    engine->Destroy(wheel.gameObject());
    Step(1);
    ads->lastAd()->WatchAndClose();
    EXPECT_FALSE(AdsManager::IsSpinVideo);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(AdsManagerTest, ARequestWithNoAdReadyClearsItsFlagSoALaterAdPaysOnlyItsOwnReward) {
    StartLevel(1, 0, 400);
    // The ad stays loaded but refuses to show, which takes the request down its "no video" path
    // while the network is still reachable.
    ads->lastAd()->canShow = false;
    game::GameManage::Stars = 100;
    const engine::Scene* level = Active();

    Manager().RequestContinueRewardAd();
    EXPECT_FALSE(AdsManager::IsContinueVideo);
    EXPECT_EQ(TimeScale(), 1.0f);
    ASSERT_TRUE(Object("AdsManager/NoVideoNotice").activeSelf());
    EXPECT_EQ(ComponentOf<engine::ui::Text>("AdsManager/NoVideoNotice/NoVideoText").text,
              "No video available, try again later");
    Simulate(3.0);
    EXPECT_EQ(engine->Find("AdsManager/NoVideoNotice"), nullptr) << "the notice goes by itself";

    ads->lastAd()->canShow = true;
    Manager().RequestX3RewardAd();
    ads->lastAd()->WatchAndClose();
    // Gives a leftover continue two frames in which to reload the level; without them the scene
    // check would pass too early to mean anything.
    Step(2);
    EXPECT_EQ(Active(), level) << "no stale continue reloaded the level";
    // 400 + 2 × 100: only the triple reward was paid.
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 600);
}

TEST_F(AdsManagerTest, AnAdClosedBeforeItHasPlayedPaysNothing) {
    StartLevel(1, 0, 400);
    game::GameManage::Stars = 100;
    Manager().RequestX3RewardAd();
    // `Close` ends the ad without it having been watched, unlike `WatchAndClose`, so the flag has
    // to be cleared with no payment.
    ads->lastAd()->Close();
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 400);
    EXPECT_FALSE(AnyFlag());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Volume(), 1.0f);
}

TEST_F(AdsManagerTest, AFailedLoadIsTriedAgainAfterFiveThenThirtySecondsThenEveryTwoMinutes) {
    // One entry for each load in turn: four failures, then `nullopt` for a load that succeeds. The
    // list must be in place before the level starts, because the manager makes its first load at
    // start.
    ads->loadErrors = {"timeout", "timeout", "timeout", "timeout", std::nullopt};
    StartLevel(1);
    EXPECT_TRUE(log.Contains("Rewarded ad failed to load an ad with error : timeout", engine::LogLevel::Error));
    EXPECT_EQ(Manager().rewardedAd, nullptr);
    // Seconds after the first failure at which each try comes.
    const struct {
        double at;
        int loads;
    } tries[] = {{4.9, 1}, {5.1, 2}, {34.9, 2}, {35.1, 3}, {154.9, 3}, {155.1, 4}, {274.9, 4}, {275.1, 5}};
    const double start = engine->time().unscaledTime();
    for (const auto& t : tries) {
        // Simulates only what is left up to an absolute time, so frame rounding in one step
        // doesn't add up over the eight samples.
        Simulate(start + t.at - engine->time().unscaledTime());
        EXPECT_EQ(ads->loadCount, t.loads) << "at " << t.at << " s";
    }
    EXPECT_NE(Manager().rewardedAd, nullptr);
    // The successful load clears the count of failures.
    EXPECT_EQ(Manager().failedLoads(), 0);
}

TEST_F(AdsManagerTest, WithNoHeartsTheContinueShowsAnAdAndItsCloseRestartsTheLevel) {
    StartLevel(1, 0);
    // Long enough for the start countdown to finish; the assertion makes sure that the crash below
    // happens in a live run.
    Simulate(5.0);
    ASSERT_TRUE(game::Motorcycle_Controller::GameStart);
    engine->FindWithTag("MainBody")->GetComponent<game::BodyTrigger>()->GameOverFn();
    Simulate(2.5);
    // Remembered so that the restart can be told from the old run: the new scene has the same
    // build index but is another object.
    const engine::Scene* level = Active();
    Click("ContinueBt");
    sdk::ads::FakeRewardedAd* ad = ads->lastAd();
    ASSERT_TRUE(ad->shown);
    ad->WatchAndClose();
    Step(2);
    EXPECT_NE(Active(), level);
    EXPECT_EQ(Active()->buildIndex(), 1);
    EXPECT_EQ(TimeScale(), 1.0f);
    Simulate(5.0);
    EXPECT_TRUE(game::Motorcycle_Controller::GameStart) << "the new run counted down and went live";
    EXPECT_FALSE(game::Motorcycle_Controller::crash);
}

}
