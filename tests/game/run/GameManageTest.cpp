/*
 * Plays level scenes from creation to finish, crash or continue, and checks the manager through
 * its labels, panels and saved data. The scene is driven as a player would drive it, by frames and
 * taps, while a fake advertising manager counts requests. Much of the state is static or kept in
 * the preferences and so outlives a scene. That is why the tests call StartGame() first, then set
 * what the level is to find, and only then load it. The countdown leads to GameStart, which sets
 * the clock going; stars reach their total only when a count-up settles.
 */
#include "game/run/GameManage.h"

#include "RunWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelTables.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/RewardAds.h"
#include "game/run/RunClock.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/TimeSpan.h"

#include <chrono>
#include <vector>

namespace {

using game::GameManage;
using game::Motorcycle_Controller;
using namespace std::chrono_literals;

// The advertising manager as the level sees it: counts what it is asked.
class FakeAds : public engine::Component, public game::RewardAds {
public:
    // Requests are only counted and no reward follows, so a test has to grant it itself, as the
    // finish test does with X3Reward().
    int continues = 0;
    int triples = 0;
    void RequestContinueRewardAd() override { ++continues; }
    void RequestX3RewardAd() override { ++triples; }
};

class GameManageTest : public RunWorld {
protected:
    // The tests add the manager after the level has loaded and their taps still reach it, so the
    // level must look it up when it is needed, not once at load.
    FakeAds& AddAdsManager() {
        engine::GameObject& ads = engine->CreateGameObject("AdsManager");
        ads.SetTag("AdsManager");
        return *ads.AddComponent<FakeAds>();
    }
    bool Pulsing(const std::string& counter) {
        return Ui(counter).GetComponent<engine::Animator>()->GetBool("Play");
    }
    // Unscaled time goes on while the game is paused, so measured spans include pauses.
    double Now() const { return engine->time().unscaledTime(); }
    /// Frames until the run is live; seconds since `start`.
    double UntilGameStart(double start) {
        // Ends at once if GameStart is already true, so the flag has to be false for the result to
        // mean anything.
        SecondsUntil([] { return Motorcycle_Controller::GameStart; }, 20.0);
        return Now() - start;
    }
    // Has to come before LoadLevel(), which takes these values over at once, before the first
    // frame. With a checkpoint stored, the countdown skips its digits.
    void Resume(int checkpoint, const std::string& clock, int flips) {
        engine->preferences().SetInt("Checkpoint", checkpoint);
        engine->preferences().SetString("CheckpointTime", clock);
        engine->preferences().SetInt("Flips", flips);
    }
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(GameManageTest, FreshRunCountsThreeTwoOneAndGoesLiveAtFourPointEightSeconds) {
    StartGame();
    GameManage::timePlaying = 12s; // left by an earlier run: not cleared at creation
    LoadLevel(1);
    const double created = Now();

    std::vector<std::pair<std::string, double>> shown;
    double live = -1.0;
    while (Now() - created < 6.0) {
        Frames(1);
        const std::string& label = LabelOf("StartCountdown/CountdownText");
        // A label is recorded only when it differs from the last one, so the list holds the
        // changes and the time each was first seen. The empty text counts as a change too, which
        // shows the gap between 1 and GO! at 4.2 s.
        if (Ui("StartCountdown").activeSelf() && (shown.empty() || shown.back().first != label)) {
            shown.emplace_back(label, Now() - created);
        }
        if (live < 0.0 && Motorcycle_Controller::GameStart) {
            live = Now() - created;
        }
        // The old 12 s may stand until the run goes live, but no longer: the check after the loop
        // expects about 1.2 s, not 13.2 s.
        if (live < 0.0) {
            EXPECT_EQ(GameManage::timePlaying, game::TimeSpan(12s)) << "the clock ran before GO!";
        }
    }
    const std::vector<std::pair<std::string, double>> expected{{"", 0.0},  {"3", 0.2}, {"2", 1.6},
                                                               {"1", 3.0}, {"", 4.2},  {"GO!", 4.3}};
    ASSERT_EQ(shown.size(), expected.size());
    // Begins at 1 because the empty label at the start counts towards the size, but its time is
    // not checked.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].first, expected[i].first);
        // Changes are seen only between frames, so the tolerance is one and a half frames, or 25
        // ms.
        EXPECT_NEAR(shown[i].second, expected[i].second, 1.5 * kFrame) << expected[i].first;
    }
    EXPECT_NEAR(live, 4.8, 1.5 * kFrame);
    EXPECT_FALSE(Ui("StartCountdown").activeSelf());
    // 1.2 s of running clock by 6 s after creation.
    EXPECT_NEAR(std::chrono::duration<double>(GameManage::timePlaying).count(), 6.0 - live, 2 * kFrame);
    EXPECT_EQ(LabelOf("HUD/ClockBox/Clock"), GameManage::CurrentClock);

    // A crash stops the clock for good.
    Motorcycle_Controller::crash = true;
    const game::TimeSpan atCrash = GameManage::timePlaying;
    Seconds(1.0);
    EXPECT_EQ(GameManage::timePlaying, atCrash);
}

TEST_F(GameManageTest, ResumedRunShowsOnlyGoAndContinuesFromTheStoredClockAndFlips) {
    StartGame();
    Resume(2, "00:00:17.2500000", 2);
    LoadLevel(3);
    const double created = Now();
    // At once, before the first frame of the scene.
    EXPECT_EQ(LabelOf("HUD/FlipObj/Flip"), "2");
    EXPECT_EQ(LabelOf("HUD/ClockBox/Clock"), "00:17.25");
    EXPECT_EQ(GameManage::Flips, 2);
    EXPECT_EQ(GameManage::timePlaying, game::TimeSpan(17250ms));

    bool digitShown = false;
    while (!Motorcycle_Controller::GameStart && Now() - created < 3.0) {
        Frames(1);
        const std::string& label = LabelOf("StartCountdown/CountdownText");
        // Once set it stays set, so a digit shown for a single frame is enough to fail the test.
        digitShown = digitShown || (!label.empty() && label != "GO!");
    }
    EXPECT_FALSE(digitShown);
    EXPECT_EQ(LabelOf("StartCountdown/CountdownText"), "GO!");
    EXPECT_NEAR(Now() - created, 0.6, 1.5 * kFrame);
    Seconds(1.0);
    // The stored 17.25 s plus one second of live run; the 0.6 s before the start do not count.
    EXPECT_NEAR(std::chrono::duration<double>(GameManage::timePlaying).count(), 18.25, 2 * kFrame);
}

TEST_F(GameManageTest, StoredClockThatIsNoRunTimeResumesAtZeroWithALogLine) {
    for (const char* stored : {"half past four", "-00:00:05", "25:00:00", ""}) {
        SCOPED_TRACE(stored);
        StartGame();
        // Not zero on purpose: the check for zero below then proves that loading resets the clock
        // and does not just leave it alone.
        GameManage::timePlaying = 30s;
        Resume(1, stored, 0);
        // Cleared so that the warning found below can only come from loading the level.
        log.Clear();
        LoadLevel(2);
        EXPECT_TRUE(log.Contains("\"CheckpointTime\"", engine::LogLevel::Warning));
        EXPECT_EQ(GameManage::timePlaying, game::TimeSpan{0});
        EXPECT_EQ(LabelOf("HUD/ClockBox/Clock"), "00:00.00");
        EXPECT_NEAR(UntilGameStart(Now()), 0.6, 1.5 * kFrame);
        // The flag is static and outlives the scene. Still true, it would end the next wait at
        // once instead of letting it measure 0.6 s.
        Motorcycle_Controller::GameStart = false;
    }
}

TEST_F(GameManageTest, RunPastAnHourShowsMinutesWithinTheHourAndKeepsTheFullClock) {
    StartGame();
    Resume(3, "01:00:59.5000000", 4);
    LoadLevel(15);
    EXPECT_EQ(LabelOf("HUD/ClockBox/Clock"), "00:59.50");
    UntilGameStart(Now());
    Seconds(1.0);
    // The clock is now near 1:01:00.5, or 3660.5 s. The label drops the hour and shows 01:00,
    // while timePlaying keeps the full value.
    EXPECT_EQ(LabelOf("HUD/ClockBox/Clock").substr(0, 5), "01:00");
    EXPECT_GT(GameManage::timePlaying, game::TimeSpan(3660s));
    EXPECT_LT(GameManage::timePlaying, game::TimeSpan(3661s));
}

TEST_F(GameManageTest, ClockTurnsRedInTheLastFiveSecondsOfTheLimitAndTheDetailsPanelKeepsTheRidersTime) {
    StartGame();
    const game::TimeSpan limit = game::LevelTables::TimeNeedLevel[0];
    // Starts 6.5 s before the limit. After one second 5.5 s are left and the colour is unchanged;
    // after two, 4.5 s are left and it is red. The last 6 s take the clock 1.5 s past the limit.
    Resume(1, game::FormatTimeSpan(limit - 6500ms), 0);
    LoadLevel(1);
    const auto* clock = Ui("HUD/ClockBox/Clock").GetComponent<engine::ui::Text>();
    const engine::Color calm = clock->color;
    UntilGameStart(Now());
    Seconds(1.0);
    EXPECT_EQ(clock->color, calm) << LabelOf("HUD/ClockBox/Clock");
    Seconds(1.0);
    EXPECT_GT(clock->color.r, 0.9f);
    EXPECT_LT(clock->color.g, 0.4f);
    EXPECT_EQ(LabelOf("LevelDetailsPanel/Card/TimeRow/Value/RunTime"), LabelOf("HUD/ClockBox/Clock"));
    Seconds(6.0);
    EXPECT_LT(clock->color.g, 0.4f) << "past the limit the clock stays red";
}

TEST_F(GameManageTest, LevelOutsideTheTablesIsClampedWithALogLine) {
    struct Case {
        int stored, level;
    };
    for (const Case c : {Case{0, 1}, Case{16, 15}, Case{-3, 1}}) {
        SCOPED_TRACE(c.stored);
        StartGame();
        log.Clear();
        engine->preferences().SetInt("CurrentLevel", c.stored);
        LoadScene(1);
        EXPECT_TRUE(log.Contains("\"CurrentLevel\" " + std::to_string(c.stored), engine::LogLevel::Warning));
        EXPECT_EQ(Manage().CurrentLevel, c.level);
        Frames(1);
        // Levels count from 1 and the table from 0, so a stored 16 is clamped to level 15 and
        // reads entry 14.
        EXPECT_EQ(LabelOf("LevelRequiremtns/Card/TimeGoal/LevelRequiremtnsTime"),
                  game::ClockForm(game::LevelTables::TimeNeedLevel[static_cast<std::size_t>(c.level - 1)]));
    }
}

TEST_F(GameManageTest, RequirementsPanelShowsTheLevelsLimitFlipsAndVehicle) {
    struct Case {
        int level;
        int playerNeed;
        const char* time;
        const char* flips;
        const char* marker; // null: none
    };
    const std::string markers[] = {"BikeNeedRq", "VespaNeedRq", "GhostRiderNeedRq", "BatmanNeedRq"};
    for (const Case c :
         {Case{1, 0, "00:40.00", "1", "BikeNeedRq"}, Case{2, 1, "00:30.00", "0", "VespaNeedRq"},
          Case{10, 2, "01:00.00", "0", "GhostRiderNeedRq"}, Case{14, 3, "01:00.00", "1", "BatmanNeedRq"},
          Case{15, 4, "04:00.00", "5", nullptr}}) {
        SCOPED_TRACE(c.level);
        StartGame();
        // The panel takes its vehicle from the level's record, so this has to be set before the
        // load. 0 to 3 select the markers in the order listed above; 4 matches none, and all four
        // must stay hidden.
        game::DataStore::saveData.levels[static_cast<std::size_t>(c.level - 1)].PlayerNeed = c.playerNeed;
        LoadLevel(c.level);
        Frames(1);
        EXPECT_TRUE(Ui("LevelRequiremtns").activeSelf());
        EXPECT_EQ(LabelOf("LevelRequiremtns/Card/TimeGoal/LevelRequiremtnsTime"), c.time);
        EXPECT_EQ(LabelOf("LevelRequiremtns/Card/RequirmentsFlipBox/LevelRequiremtnsFlips"), c.flips);
        // A level that needs no flips hides the flip box in both panels instead of showing a 0.
        const bool flipsNeeded = std::string(c.flips) != "0";
        EXPECT_EQ(Ui("LevelRequiremtns/Card/RequirmentsFlipBox").activeSelf(), flipsNeeded);
        EXPECT_EQ(Ui("LevelDetailsPanel/Card/FlipBox").activeSelf(), flipsNeeded);
        for (const std::string& marker : markers) {
            EXPECT_EQ(Ui("LevelRequiremtns/Card/VehicleGoal/Value/" + marker).activeSelf(),
                      c.marker && marker == c.marker)
                << marker;
        }
    }
    // The panel goes away by itself while the countdown runs.
    Seconds(5.0);
    EXPECT_FALSE(Ui("LevelRequiremtns/Card").activeInHierarchy());
}

TEST_F(GameManageTest, PauseFreezesTheCountdownTheClockAndTheCountUp) {
    StartGame();
    LoadLevel(1);
    Seconds(2.0);
    Tap("HUD/PauseBt");
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(Ui("PausePanel").activeSelf());
    // Two seconds in, the countdown stands between the 2 at 1.6 s and the 1 at 3.0 s. Unpaused,
    // the ten seconds that follow would take it well past the start at 4.8 s.
    const std::string frozen = LabelOf("StartCountdown/CountdownText");
    Seconds(10.0);
    EXPECT_FALSE(Motorcycle_Controller::GameStart);
    EXPECT_EQ(LabelOf("StartCountdown/CountdownText"), frozen);
    Tap("PausePanel/Card/ResumeBt");
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(Ui("PausePanel").activeSelf());
    EXPECT_FALSE(Flow().isPause);
    UntilGameStart(Now());
    Seconds(1.0);

    Manage().updateStars(100);
    // A quarter of a second covers 0.25 * 1.5 of the way, about 37 of 100 stars. The label is
    // therefore caught in the middle, while Stars still holds 0 because nothing has settled.
    Seconds(0.25);
    Tap("HUD/PauseBt");
    const std::string clock = GameManage::CurrentClock;
    const std::string counting = LabelOf("HUD/StarObj/Star");
    EXPECT_NE(counting, "0");
    EXPECT_NE(counting, "100");
    Seconds(3.0);
    EXPECT_EQ(GameManage::CurrentClock, clock);
    EXPECT_EQ(LabelOf("HUD/StarObj/Star"), counting);
    EXPECT_EQ(GameManage::Stars, 0);
    Tap("PausePanel/Card/ResumeBt");
    Seconds(1.0);
    EXPECT_EQ(GameManage::Stars, 100);
    EXPECT_NE(GameManage::CurrentClock, clock);
}

TEST_F(GameManageTest, FlipShowsAtOnceAndStarsCountUpInTwoThirdsOfASecond) {
    StartGame();
    GameManage::Stars = 250;
    LoadLevel(1);
    UntilGameStart(Now());
    GameManage& manage = Manage();

    manage.updateFlips(1);
    EXPECT_EQ(LabelOf("HUD/FlipObj/Flip"), "1");
    EXPECT_TRUE(Pulsing("HUD/FlipObj"));
    manage.updateStars(game::LevelTables::FlipStars);
    EXPECT_TRUE(Pulsing("HUD/StarObj"));

    std::vector<int> shown;
    const double start = Now();
    double settled = -1.0;
    while (Now() - start < 1.0) {
        Frames(1);
        shown.push_back(std::stoi(LabelOf("HUD/StarObj/Star")));
        // Keeps the time of the first frame on which the total has changed; later frames do not
        // overwrite it.
        if (settled < 0.0 && GameManage::Stars == 300) {
            settled = Now() - start;
        }
        if (settled < 0.0) {
            EXPECT_EQ(GameManage::Stars, 250) << "Stars changes only when the count-up settles";
        }
    }
    EXPECT_NEAR(settled, 2.0 / 3.0, 1.5 * kFrame);
    // 50 stars in two thirds of a second are 1.25 a frame, so the first frame shows about 251. The
    // upper limit catches a label that jumps ahead.
    EXPECT_GT(shown.front(), 250);
    EXPECT_LT(shown.front(), 260);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 300);
    EXPECT_FALSE(Pulsing("HUD/StarObj"));
    EXPECT_FALSE(Pulsing("HUD/FlipObj")); // off 0.5 s after the flip
}

TEST_F(GameManageTest, AwardArrivingDuringACountUpIsNeverLost) {
    StartGame();
    LoadLevel(1);
    UntilGameStart(Now());
    GameManage& manage = Manage();
    manage.updateStars(50);
    Seconds(0.3);
    // Comes 0.3 s into a count-up that needs 0.67 s. A new award first settles the running one, so
    // Stars goes to 50 at once and the new count starts there. The third award settles the second
    // at 100 in the same way and then adds the last 100.
    manage.updateStars(50);
    EXPECT_EQ(GameManage::Stars, 50); // the first count-up settled when the second began
    Seconds(0.1);
    manage.updateStars(game::LevelTables::CheckPintStars);
    Seconds(1.0);
    EXPECT_EQ(GameManage::Stars, 200);
    EXPECT_EQ(LabelOf("HUD/StarObj/Star"), "200");
    EXPECT_FALSE(manage.isNumberUpdate);
}

TEST_F(GameManageTest, FinishBanksTheRunsStarsAndTheTripleRewardTriplesThem) {
    StartGame();
    game::DataStore::saveData.TotalStars = 400;
    GameManage::Stars = 250;
    LoadLevel(4);
    FakeAds& ads = AddAdsManager();
    UntilGameStart(Now());
    Seconds(2.0);

    // What the rider-body trigger does at a successful finish.
    game::BodyTrigger::finish = true;
    Motorcycle_Controller::isControllable = false;
    Manage().updateStarsFinish(game::LevelTables::LevelCompleteStars);
    // Stars still holds 250 here, because the count-up begun by updateStarsFinish() has not
    // settled. The record thus gets 1000 + 250 = 1250; built after settling, it would count the
    // level bonus twice.
    game::DataStore::saveData.levels[3] = game::Level(
        true, true, GameManage::timePlaying, game::LevelTables::LevelCompleteStars + GameManage::Stars, 0,
        true, false, false, false, 4);
    game::DataStore::Save();
    EXPECT_EQ(LabelOf("Win/Card/Stats/TimeBox/ClockComplete"), GameManage::CurrentClock);
    // The total is banked at once, ahead of the count-up: 400 + 250 + 1000 = 1650.
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 400 + 1250);
    const std::string clockAtFinish = GameManage::CurrentClock;
    Seconds(1.0);
    EXPECT_EQ(GameManage::Stars, 1250);
    EXPECT_EQ(LabelOf("HUD/StarObj/Star"), "1250");
    EXPECT_EQ(LabelOf("Win/Card/Stats/StarsBox/FinishStar"), "1250");
    EXPECT_EQ(GameManage::CurrentClock, clockAtFinish) << "the clock stops at the finish";
    // Loading replaces the data in memory with the file, so the checks below prove that it was
    // written.
    game::DataStore::Load();
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 1650);
    EXPECT_EQ(game::DataStore::saveData.levels[3].Stars, 1250);

    Ui("Win").SetActive(true);
    Tap("Win/Card/X3");
    EXPECT_EQ(ads.triples, 1);
    EXPECT_FALSE(Ui("Win/Card/X3").activeSelf());
    Manage().X3Reward(); // the advertising manager, when the advertisement closes
    EXPECT_EQ(LabelOf("Win/Card/Stats/StarsBox/FinishStar"), "1250");
    Seconds(1.0);
    EXPECT_EQ(GameManage::Stars, 3750);
    EXPECT_EQ(LabelOf("Win/Card/Stats/StarsBox/FinishStar"), "3750");
    game::DataStore::Load();
    // The first 1250 are already banked, so tripling adds only the other two thirds, 2500. The
    // record holds the full 3750, and its other fields must come through unchanged.
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 1650 + 2500);
    const game::Level& record = game::DataStore::saveData.levels[3];
    EXPECT_EQ(record.Stars, 3750);
    EXPECT_TRUE(record.unlocked);
    EXPECT_TRUE(record.completed);
    EXPECT_EQ(record.PlayerNeed, 4);
}

TEST_F(GameManageTest, TripleRewardButtonWithoutAnAdvertisingManagerDoesNothing) {
    StartGame();
    LoadLevel(1);
    Ui("Win").SetActive(true);
    log.Clear();
    Tap("Win/Card/X3");
    // With nobody to ask, the button has to stay; it is hidden only once a request has gone out.
    EXPECT_TRUE(Ui("Win/Card/X3").activeSelf());
    EXPECT_FALSE(log.Contains("", engine::LogLevel::Error));
}

TEST_F(GameManageTest, ContinueSpendsAHeartAndTheNextCrashPanelShowsTheAdvertisement) {
    StartGame();
    game::DataStore::saveData.TotalHeart = 1;
    // Puts the one heart in the file, which the last check of this test compares with memory.
    game::DataStore::Save();
    GameManage::Stars = 150;
    GameManage::Flips = 3;
    LoadLevel(5);
    Frames(1);
    EXPECT_EQ(LabelOf("Over/Card/ContinueUI/ContinueBt/HeartIcon/Heart"), "1");
    EXPECT_TRUE(Ui("Over/Card/ContinueUI/ContinueBt/HeartIcon").activeSelf());
    EXPECT_FALSE(Ui("Over/Card/ContinueUI/ContinueBt/VideoIcon").activeSelf());
    // Time is stopped beforehand so that the test can see the continue set it running again.
    engine->time().SetTimeScale(0.0f);
    Ui("Over").SetActive(true);
    // Taken before the tap, since afterwards Manage() would return the new scene's object. The
    // pointer expires when the old one is destroyed, which tells a real reload from a scene that
    // merely kept its index.
    const std::weak_ptr<void> before = Manage().lifetime();
    Tap("Over/Card/ContinueUI/ContinueBt");

    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, 0);
    EXPECT_EQ(ActiveBuildIndex(), 5);
    EXPECT_TRUE(before.expired()) << "the level scene was loaded again";
    EXPECT_EQ(GameManage::Stars, 150);
    EXPECT_EQ(GameManage::Flips, 3);
    Frames(1);
    EXPECT_FALSE(Ui("Over/Card/ContinueUI/ContinueBt/HeartIcon").activeSelf());
    EXPECT_TRUE(Ui("Over/Card/ContinueUI/ContinueBt/VideoIcon").activeSelf());
    // The heart reaches the file only with the next save.
    const game::SaveData inMemory = game::DataStore::saveData;
    game::DataStore::Load();
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, 1);
    // Load() has put the heart from the file back into memory; this restores the state after the
    // continue.
    game::DataStore::saveData = inMemory;
}

TEST_F(GameManageTest, ContinueWithoutHeartsAsksForTheAdvertisementOrShowsTheNoConnectionNotice) {
    StartGame();
    LoadLevel(2);
    Frames(1);
    Ui("Over").SetActive(true);

    // The same button is tried three times in one scene: offline, online without a manager, and
    // online with one. The first two must leave the continue panel open, or the third tap would
    // have no button to hit.
    engine->application().OverrideReachability(engine::NetworkReachability::NotReachable);
    Tap("Over/Card/ContinueUI/ContinueBt");
    EXPECT_TRUE(Ui("InternetCheck").activeSelf());
    EXPECT_TRUE(Ui("Over/Card/ContinueUI").activeSelf());
    EXPECT_EQ(ActiveBuildIndex(), 2);
    Tap("InternetCheck/Card/OkBt");
    EXPECT_FALSE(Ui("InternetCheck").activeSelf());

    // Online but no advertising manager yet: nothing happens, the panel stays.
    engine->application().OverrideReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Watches the level object across both remaining taps; if it were destroyed, the scene would
    // have been loaded again.
    const std::weak_ptr<void> level = Manage().lifetime();
    Tap("Over/Card/ContinueUI/ContinueBt");
    EXPECT_TRUE(Ui("Over/Card/ContinueUI").activeSelf());
    EXPECT_FALSE(Ui("InternetCheck").activeSelf());

    FakeAds& ads = AddAdsManager();
    Tap("Over/Card/ContinueUI/ContinueBt");
    EXPECT_EQ(ads.continues, 1);
    EXPECT_FALSE(Ui("Over/Card/ContinueUI").activeSelf());
    EXPECT_FALSE(level.expired()) << "the advertising manager reloads the scene, not the continue";
}

TEST_F(GameManageTest, LevelDetailsFadeOutAndCloseAfterOneSecond) {
    StartGame();
    LoadLevel(1);
    Ui("LevelDetailsPanel").SetActive(true);
    Seconds(0.5);
    Tap("LevelDetailsPanel/Card/OkBt");
    EXPECT_EQ(Ui("LevelDetailsPanel").GetComponent<engine::Animator>()->currentState(), "FadeOut");
    // The two waits check at 0.9 s and 1.1 s after the tap, on either side of the one second the
    // fade takes.
    Seconds(0.9);
    EXPECT_TRUE(Ui("LevelDetailsPanel").activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(Ui("LevelDetailsPanel").activeSelf());
}

TEST_F(GameManageTest, DoesNothingAtCreationAndStartWhileTheTutorialIsNotComplete) {
    StartGame(false);
    // Set to true as a marker: a level that ran its normal creation would not leave the run live
    // before its countdown. The stored checkpoint and four flips serve the same end, as Flips must
    // still be 0 afterwards.
    Motorcycle_Controller::GameStart = true;
    engine->preferences().SetInt("Checkpoint", 1);
    engine->preferences().SetInt("Flips", 4);
    LoadLevel(1);
    // Longer than the 4.8 s of a full countdown, so one that had started by mistake would have
    // gone through.
    Seconds(6.0);
    EXPECT_TRUE(Motorcycle_Controller::GameStart);
    EXPECT_FALSE(Ui("StartCountdown").activeSelf());
    EXPECT_FALSE(Ui("LevelRequiremtns").activeSelf());
    EXPECT_EQ(GameManage::Flips, 0);
}

}
