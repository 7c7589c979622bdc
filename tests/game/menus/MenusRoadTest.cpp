/*
 * Clicks through the menus as a player would and checks which scene each tested button leads to,
 * and that a menu scene opened on its own still finds the saved record. A test starts the game,
 * opens a scene by build index, clicks by object path and waits for the active index to change.
 * That index can change before the transition is over, so the transition is waited out separately.
 */
#include "MenusWorld.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/VehicleSelection.h"
#include "game/run/LevelManager.h"
#include "game/state/DataStore.h"

namespace {

class MenusRoadTest : public MenusWorld {
protected:
    // No LevelManager means no transition. A timeout here fails the test but returns only from
    // this helper, so the caller carries on.
    void UntilTransitionEnds() {
        ASSERT_GE(
            SecondsUntil(
                [] { return !game::LevelManager::Instanse || !game::LevelManager::Instanse->isLoading(); },
                10.0),
            0.0);
    }
};

TEST_F(MenusRoadTest, HomeToShowroomToMapToLevelOne) {
    StartGame();
    Open(kHome);
    Click("Canvas/ShowroomBt");
    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == kShowroom; }, 6.0), 0.0);
    UntilTransitionEnds();
    Step(1);
    EXPECT_TRUE(Shown("Canvas/Select")) << "the main bike is free";
    Click("Canvas/Select");
    // The map is checked straight after the click, with no wait as for the showroom.
    ASSERT_EQ(ActiveBuildIndex(), kMap);
    Step(1);
    EXPECT_EQ(On<game::LevelSelection>("Canvas").CurrentLevel, 1);
    Simulate(0.6);
    Click("Canvas/Select");
    EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == 1; }, 8.0), 0.0);
    EXPECT_EQ(prefs().GetInt("CurrentLevel", 0), 1);
}

TEST_F(MenusRoadTest, HomeButtonsLeadToTheirScenes) {
    struct Case {
        const char* button;
        bool tutorialComplete;
        int scene;
    };
    // The play button appears twice because its target depends on the tutorial: the showroom once
    // it is done, scene 20 before.
    for (const Case c : {Case{"Canvas/PlayBt", true, kShowroom}, Case{"Canvas/PlayBt", false, 20},
                         Case{"Canvas/MapBt", true, kMap}, Case{"Canvas/UnlockBt", true, 22}}) {
        SCOPED_TRACE(c.button);
        Restart();
        game::SaveData record = TutorialDoneRecord();
        record.isTutorialComplete = c.tutorialComplete;
        StartGame(record);
        Open(kHome);
        Click(c.button);
        ASSERT_TRUE(game::LevelManager::Instanse && game::LevelManager::Instanse->isLoading());
        // The unlock scene's build index may not be listed yet; a load that is not listed stays put.
        if (c.scene < engine->scenes().sceneCountInBuildSettings()) {
            EXPECT_GE(SecondsUntil([&] { return ActiveBuildIndex() == c.scene; }, 6.0), 0.0);
        }
        UntilTransitionEnds();
    }
}

TEST_F(MenusRoadTest, AMenuSceneStartedDirectlyBringsItsOwnSaveStore) {
    game::SaveData record = TutorialDoneRecord();
    record.TotalStars = 777;
    { StartGame(record); }
    // Drops the running game, so the 777 below can only come from the file.
    Restart();
    ASSERT_EQ(game::DataStore::Instance, nullptr);
    Open(kShowroom);
    ASSERT_NE(game::DataStore::Instance, nullptr) << "the scene's fallback store woke";
    EXPECT_EQ(LabelOf("Canvas/Stars/TotalStar"), "777") << "read from the player's file";

    // With the start-up scene's store running, the record in memory is not reloaded from the file.
    game::DataStore::saveData.TotalHeart = 5;
    Open(kMap);
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, 5);
    // The map's own store object has switched itself off, leaving the running one in charge.
    EXPECT_FALSE(Any("DataStore").activeSelf());
}

}
