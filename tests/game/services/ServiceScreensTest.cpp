/*
 * Plays the game's scenes headless against the local game service and checks what the player sees
 * of it: the achievement and leaderboard screens, the unlock toasts and the score posted after a
 * win. Buttons are clicked by path and results are read from the labels on the screens, from the
 * preferences or from the service's own records. Most tests begin with two frames at home, which
 * sign the player in and grant Welcome and Robin, so later counts and toasts start from those two.
 */
#include "SceneTest.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/riding/BodyTrigger.h"
#include "game/run/GameManage.h"
#include "game/services/GameService.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "sdk/gameservices/LocalGameServices.h"

#include <gtest/gtest.h>

namespace {

using game::DataStore;
using sdk::gameservices::LocalGameServices;

constexpr int kHome = 19;
constexpr int kSandbox = 21;

// The whole game headless with the desktop's game service, from an empty data folder.
class ServiceScreensTest : public testing_support::SceneTest {
protected:
    // Asks the engine at each call and keeps no pointer, so it can be used again after a restart.
    LocalGameServices& Local() { return *engine->GetSubsystem<LocalGameServices>(); }
    // The reference points into the live text component, so read it while that object still
    // exists.
    const std::string& Label(const std::string& path) { return ComponentOf<engine::ui::Text>(path).text; }
    bool Shown(const std::string& path) { return engine->Find(path) != nullptr; }
};

TEST_F(ServiceScreensTest, HomeOpensBothScreensFromItsButtonsAndEachClosesBackToHome) {
    LoadScene(kHome);
    Step(2);
    EXPECT_EQ(prefs().GetInt("Welcome", 0), 1) << "the first frames at home grant Welcome";

    Click("AchievementsBt");
    ASSERT_TRUE(Shown("AchievementsScreen"));
    // The two are Welcome and Robin, which need no progress.
    EXPECT_EQ(Label("AchievementsScreen/Panel/Count"), "2 / 19 unlocked");
    // A result of 0 from rfind with start 0 means that the text begins with "Unlocked "; what
    // follows is left open.
    EXPECT_EQ(Label("AchievementsScreen/Panel/List/Welcome/Status").rfind("Unlocked ", 0), 0u);
    EXPECT_EQ(Label("AchievementsScreen/Panel/List/DarkBiker/Status"), "Locked");
    EXPECT_TRUE(Shown("AchievementsScreen/Panel/List/DarkBiker/Lock"));
    EXPECT_FALSE(Shown("AchievementsScreen/Panel/List/Welcome/Lock"));
    Click("CloseBt");
    EXPECT_FALSE(Shown("AchievementsScreen"));
    EXPECT_TRUE(Shown("Canvas/PlayBt"));

    Click("LeaderboardBt");
    ASSERT_TRUE(Shown("LeaderboardScreen"));
    EXPECT_TRUE(Shown("LeaderboardScreen/Panel/Empty")) << "nothing posted yet";
    EXPECT_FALSE(Shown("LeaderboardScreen/Panel/Rows/Row0"));
    Click("CloseBt");
    EXPECT_FALSE(Shown("LeaderboardScreen"));
}

TEST_F(ServiceScreensTest, TheGameServiceSurvivesSceneLoadsAndHomesCopyRemovesItself) {
    LoadScene(kHome);
    Step(2);
    game::GameService* first = game::GameService::Instance.get();
    ASSERT_NE(first, nullptr);
    // Goes away and comes back, so home's own copy of the object meets the one that lived through
    // both loads. The survivor must be the first, not merely a single one.
    LoadScene(16);
    Step(2);
    LoadScene(kHome);
    Step(2);
    EXPECT_EQ(engine->FindObjectsOfType<game::GameService>().size(), 1u);
    EXPECT_EQ(game::GameService::Instance.get(), first);
}

TEST_F(ServiceScreensTest, EachUnlockShowsAShortToastInTurnThatLeavesTheButtonsWorking) {
    LoadScene(kHome);
    Step(2);
    ASSERT_TRUE(Shown("AchievementToast"));
    EXPECT_EQ(Label("AchievementToast/Pill/Label"), "Achievement unlocked: Welcome");
    Click("AchievementsBt");
    EXPECT_TRUE(Shown("AchievementsScreen")) << "the toast takes no touches";
    // Long enough for one toast to end and the next to show. The same wait again ends the second,
    // and with only two unlocks none is left.
    Simulate(2.6);
    EXPECT_EQ(Label("AchievementToast/Pill/Label"), "Achievement unlocked: Robin");
    Simulate(2.6);
    EXPECT_FALSE(Shown("AchievementToast"));
}

// A new player's first seconds at home show three toasts in turn: none may hide the title or a button.
class ToastPlacementTest : public ServiceScreensTest, public testing::WithParamInterface<int> {};

TEST_P(ToastPlacementTest, TheToastLeavesHomesTitleAndButtonsInSight) {
    // Turns an object's own rectangle into canvas units, so objects under different parents can be
    // compared.
    const auto canvasRect = [](engine::GameObject& object) {
        const auto* rt = object.GetComponent<engine::ui::RectTransform>();
        return engine::ui::TransformBounds(rt->localToCanvas(), rt->rect());
    };
    engine->application().SetScreenSize(GetParam(), 1080);
    LoadScene(kHome);
    Step(2);
    ASSERT_TRUE(Shown("AchievementToast"));
    const engine::ui::Rect pill = canvasRect(Object("AchievementToast/Pill"));
    const engine::ui::Rect label = canvasRect(Object("AchievementToast/Pill/Label"));
    EXPECT_GE(label.x, pill.x);
    EXPECT_LE(label.x + label.width, pill.x + pill.width) << "the label keeps inside its pill";
    for (const char* name :
         {"Title", "Subtitle", "PlayBt", "DailyRewardBt", "SettingsBt", "AchievementsBt", "LeaderboardBt"}) {
        const engine::ui::Rect both = engine::ui::Intersect(pill, canvasRect(Object(std::string("Canvas/") + name)));
        // Counts as an overlap only if the shared area is more than half a unit both ways, so
        // touching edges and rounding do not fail the test.
        EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f) << name;
    }
}

// 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Widths, ToastPlacementTest, testing::Values(1920, 2520));

TEST_F(ServiceScreensTest, TheLeaderboardListsTotalsBestFirstAndMarksTheCurrentOne) {
    LoadScene(kHome);
    Step(2);
    std::int64_t now = 1'800'000'000;
    // The clock reads the variable by reference, so adding to it below moves the service's time.
    // Each total is posted 86,400 s, one day, after the one before.
    Local().SetClock([&now] { return now; });
    for (std::int64_t total : {1200, 5400, 3100}) {
        Local().SubmitScore(total, "TopRider", nullptr);
        now += 86'400;
    }
    Click("LeaderboardBt");
    EXPECT_FALSE(Shown("LeaderboardScreen/Panel/Empty"));
    EXPECT_EQ(Label("LeaderboardScreen/Panel/Rows/Row0/Score"), "5400");
    EXPECT_EQ(Label("LeaderboardScreen/Panel/Rows/Row1/Score"), "3100");
    EXPECT_EQ(Label("LeaderboardScreen/Panel/Rows/Row2/Score"), "1200");
    // The totals sort to 5400, 3100, 1200. The one posted last, 3100, is the current one, so the
    // mark lands on the second row and not on the best.
    EXPECT_TRUE(Shown("LeaderboardScreen/Panel/Rows/Row1/Current"));
    EXPECT_FALSE(Shown("LeaderboardScreen/Panel/Rows/Row0/Current"));
    EXPECT_FALSE(Shown("LeaderboardScreen/Panel/Rows/Row3"));
}

TEST_F(ServiceScreensTest, SignedOutTheScreensDoNotOpenAndNothingIsGrantedUntilTheNextSignIn) {
    LoadScene(kHome);
    Step(2);
    Local().SignOut();
    // Exactly the number of stars that grants Biker, so only the missing sign-in holds it back
    // during the next three frames.
    DataStore::saveData.TotalStars = 500;
    Step(3);
    EXPECT_EQ(prefs().GetInt("Biker", 0), 0);
    Click("AchievementsBt");
    Click("LeaderboardBt");
    EXPECT_FALSE(Shown("AchievementsScreen"));
    EXPECT_FALSE(Shown("LeaderboardScreen"));

    engine->FindWithTag("GameService")->GetComponent<game::GameService>()->Login();
    Step(1);
    EXPECT_EQ(prefs().GetInt("Biker", 0), 1);
    // Unlocks are kept in the order they came, so the newest is at the back.
    EXPECT_EQ(Local().Unlocks().back().id, "Biker");
}

TEST_F(ServiceScreensTest, UnlocksAndScoresAreKeptWithTheirTimeAcrossAStart) {
    LoadScene(kHome);
    Step(2);
    RestartGame();
    const auto unlocks = Local().Unlocks();
    // Welcome and Robin from before the restart, each listed once: starting again adds no second
    // entry.
    ASSERT_EQ(unlocks.size(), 2u);
    EXPECT_EQ(unlocks[0].id, "Welcome");
    // The lower bound rules out a time that was lost and reads as zero.
    EXPECT_GT(unlocks[0].unlockedAt, 1'700'000'000);
    bool answered = false;
    Local().SubmitAchievement("Welcome", [&](bool success, sdk::gameservices::ResultCode code) {
        answered = true;
        EXPECT_FALSE(success);
        EXPECT_EQ(code, sdk::gameservices::ResultCode::AchievementAlreadySubmitted);
    });
    // The answer must arrive before SubmitAchievement returns, as no frame runs in between.
    // Without this check a callback that was never called would pass unnoticed.
    EXPECT_TRUE(answered);
}

TEST_F(ServiceScreensTest, ACompletedLevelPostsTheStarTotalToTopRider) {
    DataStore::saveData = game::SaveData{};
    DataStore::saveData.levels[0].PlayerNeed = game::SaveData::kAnyVehicle;
    // The stored level counts from 1 and the record from 0, so level 1 is levels[0], which was
    // opened to any vehicle above.
    prefs().SetInt(game::prefs::kCurrentLevel, 1);
    prefs().SetInt(game::prefs::kCurrentVehicle, 0);
    LoadScene(kSandbox);
    Step(1);
    auto* trigger = engine->FindWithTag("MainBody")->GetComponent<game::BodyTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Set after the scene's first frame, so its start-up cannot overwrite the figures of the run.
    game::GameManage::Stars = 150;
    game::GameManage::Flips = 3;
    game::GameManage::timePlaying = game::TimeSpan(20 * 10'000'000LL);
    engine::GameObject& finish = engine->CreateGameObject("FinishLine");
    finish.SetTag("Finish");
    auto* volume = finish.AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // Called by hand with a collider whose object has the finish tag, so the test needs no ride to
    // the line.
    trigger->OnTriggerEnter(*volume);
    ASSERT_TRUE(DataStore::saveData.levels[0].completed);
    EXPECT_TRUE(Local().Scores("TopRider").empty()) << "posted with the win panel, not before";
    // Time for the win panel to come up and post the score.
    Simulate(2.5);
    const auto scores = Local().Scores("TopRider");
    ASSERT_EQ(scores.size(), 1u);
    // The posted score is the saved total over all levels, not the 150 stars picked up in this
    // run.
    EXPECT_EQ(scores[0].score, DataStore::saveData.TotalStars);
    EXPECT_GT(scores[0].score, 0);
    EXPECT_TRUE(log.Contains("Submit score result: True message:Success"));
}

}
