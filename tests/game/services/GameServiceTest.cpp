/*
 * Drives the achievement rules one frame at a time against a scripted platform. A test sets up the
 * launch count in the preferences and progress in DataStore::saveData, creates the service object
 * and runs frames; the service signs in, looks at the rules, writes a mark of 1 under the
 * achievement's name and submits it. The platform's list shows what was sent, and the marks show
 * what will not be sent again. Launches must be in place before the service starts, while progress
 * may change at any later frame.
 */
#include "ClassWideState.h"
#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/GameService.h"
#include "game/services/GameServiceComponents.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "sdk/gameservices/FakeGameServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::DataStore;
using game::GameService;
using sdk::gameservices::FakeGameServices;
using sdk::gameservices::ResultCode;
using Names = std::vector<std::string>;

// Records each achievement's mark at the moment it is submitted.
class MarkWatchingServices : public FakeGameServices {
public:
    // Borrowed from the engine and used without a null check, so it must be set before the first
    // submission.
    engine::Preferences* preferences = nullptr;
    std::vector<int> marksAtSubmission;
    void SubmitAchievement(const std::string& id, sdk::gameservices::SubmitDone done) override {
        // The default of -1 tells a mark that was never written from one stored as 0. Reading it
        // before the call to the base class fixes the value at the moment of submission, before an
        // answer can come.
        marksAtSubmission.push_back(preferences->GetInt(id, -1));
        FakeGameServices::SubmitAchievement(id, std::move(done));
    }
};

// A headless engine on a fresh data folder with a scripted platform and one game-services object; the record
// in memory is a fresh install's unless a test changes it.
class GameServiceTest : public ::testing::Test {
protected:
    GameServiceTest() {
        // Static state such as DataStore::saveData outlives an engine, so it is reset before each
        // test as well as after it.
        testing_support::ResetClassWideState();
        engine::EngineConfig config;
        config.dataDir = dataDir.path();
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        game::RegisterGameServiceComponents(engine->registry());
        platform = &engine->AddSubsystem<MarkWatchingServices>();
        // Done before a frame runs, since the first submissions come in the service's first frame.
        platform->preferences = &engine->preferences();
    }
    ~GameServiceTest() override {
        // The engine goes first, so its objects are torn down while the static state they may
        // still use is intact; resetting in the other order could let them write to it afterwards.
        engine.reset();
        testing_support::ResetClassWideState();
    }

    /// Creates the game-services object; it starts, and signs in, on the next frame.
    GameService& Create() {
        engine::GameObject& object = engine->CreateGameObject("GameService");
        object.SetTag("GameService");
        return *object.AddComponent<GameService>();
    }
    /// Creates the object and runs its first frame: sign-in, then the first look at the rules.
    GameService& StartSignedIn() {
        GameService& service = Create();
        engine->RunFrames(1);
        return service;
    }
    // A mark that was never written reads as 0, the same as not granted.
    int Mark(const char* name) { return engine->preferences().GetInt(name, 0); }
    // Looks through what was sent since the list was last cleared, whatever the platform answered.
    bool Submitted(const std::string& name) const {
        for (const auto& id : platform->submittedAchievements) {
            if (id == name) {
                return true;
            }
        }
        return false;
    }

    // Declared before the engine, so the folder is destroyed after it: members go in reverse
    // order.
    testing_support::TempDir dataDir;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    // Owned by the engine as a subsystem; it is not valid once the engine is reset.
    MarkWatchingServices* platform = nullptr;
};

TEST_F(GameServiceTest, TheFirstFrameOfAFreshInstallGrantsWelcomeAndRobinAndBronzeOnceLaunched) {
    StartSignedIn();
    // The whole list is compared, so an extra, missing or reordered submission fails too.
    EXPECT_EQ(platform->submittedAchievements, (Names{"Welcome", "Robin"}));
    EXPECT_TRUE(log.Contains("Login success: True"));
    EXPECT_EQ(Mark("Welcome"), 1);
    EXPECT_EQ(Mark("Robin"), 1);
    EXPECT_EQ(Mark("Bronze"), 0);
}

TEST_F(GameServiceTest, OneLaunchAlsoGrantsBronzeInTheSameFrame) {
    // Written before the service exists, because it takes the launch count once, at its start.
    engine->preferences().SetInt(game::prefs::kTotalRun, 1);
    StartSignedIn();
    EXPECT_EQ(platform->submittedAchievements, (Names{"Welcome", "Robin", "Bronze"}));
}

TEST_F(GameServiceTest, ThresholdsAreInclusive) {
    struct Case {
        int launches;
        int stars;
        const char* achievement;
        bool granted;
    };
    // The cases come in pairs on either side of a limit: 9 launches leave Silver ungranted and 10
    // grant it, 499 stars leave Biker ungranted and 500 grant it.
    const Case cases[] = {
        {9, 0, "Silver", false},         {10, 0, "Silver", true},        {24, 0, "Gold", false},
        {25, 0, "Gold", true},           {49, 0, "Platinum", false},     {50, 0, "Platinum", true},
        {99, 0, "Diamond", false},       {100, 0, "Diamond", true},      {0, 499, "Biker", false},
        {0, 500, "Biker", true},         {0, 9999, "HeavyBiker", false}, {0, 10000, "HeavyBiker", true},
        {0, 24999, "ProBiker", false},   {0, 25000, "ProBiker", true},   {0, 49999, "MasterBiker", false},
        {0, 50000, "MasterBiker", true}, {0, 99999, "DarkBiker", false}, {0, 100000, "DarkBiker", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.achievement) + " at " + std::to_string(c.launches) + " launches, " +
                     std::to_string(c.stars) + " stars");
        // Clears the marks of the case before. Otherwise an achievement granted there, such as
        // Silver at 10 launches, would keep its mark of 1 and not be submitted again.
        engine->preferences().DeleteAll();
        platform->submittedAchievements.clear();
        engine->preferences().SetInt(game::prefs::kTotalRun, c.launches);
        DataStore::saveData.TotalStars = c.stars;
        GameService& service = StartSignedIn();
        EXPECT_EQ(Submitted(c.achievement), c.granted);
        EXPECT_EQ(Mark(c.achievement), c.granted ? 1 : 0);
        // The old service must be gone before the next case creates one, or the new one would
        // remove itself as a later copy. The extra frame lets the removal happen.
        engine->Destroy(service.gameObject());
        engine->RunFrames(1);
    }
}

TEST_F(GameServiceTest, EachProgressConditionGrantsItsAchievement) {
    struct Case {
        const char* achievement;
        void (*progress)(game::SaveData&);
    };
    const Case cases[] = {
        {"Rider", [](game::SaveData& s) { s.levels[0].completed = true; }},
        {"ProRider", [](game::SaveData& s) { s.levels[4].completed = true; }},
        {"MasterRider", [](game::SaveData& s) { s.levels[9].completed = true; }},
        {"DarkRider", [](game::SaveData& s) { s.levels[14].completed = true; }},
        {"Elsa", [](game::SaveData& s) { s.isVespaUnLock = true; }},
        {"GhostBiker", [](game::SaveData& s) { s.isGhostRiderUnlock = true; }},
        {"BatRider", [](game::SaveData& s) { s.isBatmanUnlock = true; }},
    };
    // One service lives through all the cases, and the progress adds up. Conditions met earlier
    // still hold, but their marks keep them from being sent again, so each list holds exactly one
    // name.
    StartSignedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achievement);
        platform->submittedAchievements.clear();
        // A frame without new progress shows that the condition, and not the mere passing of a
        // frame, brings the grant.
        engine->RunFrames(1);
        EXPECT_TRUE(platform->submittedAchievements.empty()) << "not before its condition holds";
        c.progress(DataStore::saveData);
        engine->RunFrames(1);
        EXPECT_EQ(platform->submittedAchievements, (Names{c.achievement}));
    }
}

TEST_F(GameServiceTest, AHundredThousandStarsAtFirstSignInGrantTheFiveStarAchievementsInOneFrameInOrder) {
    DataStore::saveData.TotalStars = 100000;
    StartSignedIn();
    EXPECT_EQ(platform->submittedAchievements,
              (Names{"Welcome", "Robin", "Biker", "HeavyBiker", "ProBiker", "MasterBiker", "DarkBiker"}));
}

TEST_F(GameServiceTest, EachMarkIsSetToOneBeforeItsSubmission) {
    engine->preferences().SetInt(game::prefs::kTotalRun, 100);
    DataStore::saveData.TotalStars = 100000;
    StartSignedIn();
    // Welcome and Robin, five for launches (Bronze, Silver, Gold, Platinum, Diamond) and five for
    // stars make 12. The count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(platform->marksAtSubmission.size(), 12u);
    for (int mark : platform->marksAtSubmission) {
        EXPECT_EQ(mark, 1);
    }
}

TEST_F(GameServiceTest, NotSignedInNothingIsExaminedAndTheScreensDoNotOpen) {
    // Set before the service is created, since it signs in during its first frame.
    platform->signInSucceeds = false;
    DataStore::saveData.TotalStars = 100000;
    GameService& service = StartSignedIn();
    engine->RunFrames(5);
    EXPECT_TRUE(log.Contains("Login success: False"));
    EXPECT_TRUE(platform->submittedAchievements.empty());
    EXPECT_EQ(Mark("Welcome"), 0);
    EXPECT_EQ(Mark("DarkBiker"), 0);
    service.ShowAcchivements();
    service.ShowLeaderBoard();
    // A submission by index is refused as well while signed out, not only the checks made each
    // frame.
    service.SubmitAchivements(0);
    EXPECT_EQ(platform->achievementScreens, 0);
    EXPECT_EQ(platform->leaderboardScreens, 0);
    EXPECT_TRUE(platform->submittedAchievements.empty());

    // The achievements waited; a later sign-in grants them.
    platform->signInSucceeds = true;
    // The service does not retry by itself in the five frames above; this call starts the new
    // sign-in, and the next frame examines the rules with the 100000 stars still in the record.
    service.Login();
    engine->RunFrames(1);
    EXPECT_TRUE(Submitted("Welcome"));
    EXPECT_TRUE(Submitted("DarkBiker"));
    service.ShowAcchivements();
    service.ShowLeaderBoard();
    EXPECT_EQ(platform->achievementScreens, 1);
    EXPECT_EQ(platform->leaderboardScreens, 1);
}

TEST_F(GameServiceTest, AGrantedAchievementIsNeverSubmittedAgainWhateverItsResult) {
    platform->achievementAnswers["Robin"] = ResultCode::AchievementSubmitFailed;
    // Signed in beforehand, so the service starts no sign-in and the answers held back below are
    // those of the submissions alone.
    platform->SetSignedIn(true);
    platform->answerAtOnce = false;
    StartSignedIn();
    EXPECT_EQ(Mark("Robin"), 1) << "the mark does not wait for the answer";
    engine->RunFrames(2);
    EXPECT_EQ(platform->submittedAchievements, (Names{"Welcome", "Robin"}));
    // Delivers the answers held back so far: a success for Welcome and the scripted failure for
    // Robin. The failure leaves Robin's mark at 1, so it is not sent a second time.
    platform->Answer();
    EXPECT_TRUE(log.Contains("Achivement failed to submit: AchievementSubmitFailed", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Submit achievement result: False message:AchievementSubmitFailed"));
    EXPECT_TRUE(log.Contains("Submit achievement result: True message:Success"));
    EXPECT_EQ(Mark("Robin"), 1);

    // Frames before and after the answers, a sign-out and a sign-in again: nothing new.
    platform->submittedAchievements.clear();
    engine->RunFrames(3);
    platform->SetSignedIn(false);
    engine->RunFrames(3);
    platform->SetSignedIn(true);
    engine->RunFrames(3);
    EXPECT_TRUE(platform->submittedAchievements.empty());
}

TEST_F(GameServiceTest, EachFailureCodeIsLoggedByName) {
    const ResultCode codes[] = {ResultCode::NotLoggedIn, ResultCode::AchievementSubmitFailed,
                                ResultCode::AchievementAlreadySubmitted, ResultCode::ScoreSubmitFailed};
    for (ResultCode code : codes) {
        const std::string name = sdk::gameservices::ResultCodeName(code);
        SCOPED_TRACE(name);
        // Without this the marks of the code before would still be 1, nothing would be submitted
        // and no failure would be logged.
        engine->preferences().DeleteAll();
        log.Clear();
        platform->achievementAnswer = code;
        GameService& service = StartSignedIn();
        EXPECT_TRUE(log.Contains("Achivement failed to submit: " + name, engine::LogLevel::Error));
        EXPECT_TRUE(log.Contains("Submit achievement result: False message:" + name));
        // The mark stays at 1 even though the submission failed.
        EXPECT_EQ(Mark("Welcome"), 1);
        engine->Destroy(service.gameObject());
        engine->RunFrames(1);
    }
}

TEST_F(GameServiceTest, AMarkAlreadyOneIsNeverSubmitted) {
    // Only the mark is set, with no submission behind it: the mark alone decides, so Robin is the
    // one name sent.
    engine->preferences().SetInt("Welcome", 1);
    StartSignedIn();
    EXPECT_EQ(platform->submittedAchievements, (Names{"Robin"}));
}

TEST_F(GameServiceTest, LaunchesCountedAfterStartWaitForTheNextStart) {
    engine->preferences().SetInt(game::prefs::kTotalRun, 9);
    GameService& service = StartSignedIn();
    EXPECT_EQ(service.GameRun, 9);
    // The service keeps the 9 it read at its start, one short of Silver, although the stored count
    // now reaches the limit of 10.
    engine->preferences().SetInt(game::prefs::kTotalRun, 10);
    engine->RunFrames(2);
    EXPECT_FALSE(Submitted("Silver"));
}

TEST_F(GameServiceTest, StartFillsEveryAchievementInDeclarationOrderAndSubmitsByIndex) {
    GameService& service = StartSignedIn();
    ASSERT_EQ(service.allAchievements.size(), 19u);
    EXPECT_EQ(service.allAchievements[2], game::AchievementNames::Elsa);
    EXPECT_EQ(service.allAchievements[18], game::AchievementNames::DarkBiker);
    platform->submittedAchievements.clear();
    // Index 13 is Diamond. With 19 entries the valid indices run from 0 to 18, so 19 and -1 lie
    // just outside either end and must send nothing.
    service.SubmitAchivements(13);
    service.SubmitAchivements(19);
    service.SubmitAchivements(-1);
    EXPECT_EQ(platform->submittedAchievements, (Names{"Diamond"}));
    EXPECT_TRUE(log.Contains("no achievement at index 19"));
}

TEST_F(GameServiceTest, AlreadySignedInStartsNoSignInAndLoginDoesNothing) {
    platform->SetSignedIn(true);
    GameService& service = StartSignedIn();
    service.Login();
    // The platform counts the sign-ins asked for, so zero covers both the service's own start and
    // the call to Login.
    EXPECT_EQ(platform->signIns, 0);
    EXPECT_FALSE(log.Contains("Login success"));
}

TEST_F(GameServiceTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    GameService& first = StartSignedIn();
    EXPECT_EQ(GameService::Instance.get(), &first);
    Create();
    // Gives the copy frames in which to start and be removed. The sign-in count staying at 1 shows
    // that it went without signing in itself.
    engine->RunFrames(2);
    EXPECT_EQ(engine->FindObjectsOfType<GameService>().size(), 1u);
    EXPECT_EQ(GameService::Instance.get(), &first);
    EXPECT_EQ(platform->signIns, 1);
}

}
