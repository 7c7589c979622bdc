/*
 * Tests the panel that shows how close the player's stars come to each vehicle's price. A test
 * opens the panel on a prepared record, lets the bars count up, and reads each card's bar,
 * percentage, caption and current-vehicle mark. Some then change the stars in memory and call
 * ReCheck, which starts from what the bars already show. The last two tests cover leaving the
 * panel: what gets saved, and which stored values are reset.
 */
#include "game/menus/PlayerUnlock.h"

#include "MenusWorld.h"
#include "engine/ui/Slider.h"
#include "game/menus/VehicleSelection.h"
#include "game/state/DataStore.h"

namespace {

using game::PlayerUnlock;

class PlayerUnlockTest : public MenusWorld {
protected:
    /// The unlock panel's scene (not yet in the build list) on a record with `stars`.
    void OpenPanel(int stars, game::SaveData record = TutorialDoneRecord()) {
        // The record is a copy, and its stars are overwritten here, so a value set by the caller
        // is lost.
        record.TotalStars = stars;
        StartGame(record);
        // Loaded by file, with 22 as the build index the scene reports; a later test checks for 22
        // to prove the panel was not left.
        engine->scenes().LoadSceneFile(testing_support::AssetsDir() / "scenes" / "unlock.json", 22);
        Step(1);
    }
    PlayerUnlock& Panel() { return On<PlayerUnlock>("Canvas"); }
    float Bar(const char* vehicle) {
        // The object names repeat the vehicle name: "Vespa" gives Canvas/VespaCard/Vespa for the
        // bar. The label, button and mark paths below are built the same way.
        return On<engine::ui::Slider>(std::string("Canvas/") + vehicle + "Card/" + vehicle).value();
    }
    float BarMax(const char* vehicle) {
        return On<engine::ui::Slider>(std::string("Canvas/") + vehicle + "Card/" + vehicle).maxValue;
    }
    const std::string& Percent(const char* vehicle) {
        return LabelOf(std::string("Canvas/") + vehicle + "Card/" + vehicle + "Text");
    }
    const std::string& Caption(const char* vehicle) {
        return LabelOf(std::string("Canvas/") + vehicle + "Card/" + vehicle + "Button/" + vehicle + "Bt");
    }
    bool Mark(const char* vehicle) {
        return Shown(std::string("Canvas/") + vehicle + "Card/" + vehicle + "Button/" + vehicle + "BtImg");
    }
};

TEST_F(PlayerUnlockTest, FiveThousandStarsCountTheBarsTowardsEachPrice) {
    OpenPanel(5000);
    // Half of the 1.5 s count, so about half of 5000; the tolerance allows for frame steps. The
    // later 0.85 s brings the total to 1.6 s, past the end, where values must be exact.
    Simulate(0.75);
    EXPECT_NEAR(Bar("Vespa"), 2500.0f, 150.0f) << "counting up over 1.5 s";
    Simulate(0.85);
    struct Row {
        const char* vehicle;
        float value, max;
        const char* percent;
    };
    // Percentages are cut, not rounded: 5000 of 30000 is 16.67 and shows as 16%.
    for (const Row r : {Row{"Vespa", 5000, 10000, "50%"}, Row{"GhostRider", 5000, 30000, "16%"},
                        Row{"BatMan", 5000, 50000, "10%"}}) {
        SCOPED_TRACE(r.vehicle);
        EXPECT_EQ(Bar(r.vehicle), r.value);
        EXPECT_EQ(BarMax(r.vehicle), r.max);
        EXPECT_EQ(Percent(r.vehicle), r.percent);
        EXPECT_EQ(Caption(r.vehicle), "Unlock");
        EXPECT_FALSE(Mark(r.vehicle));
    }
}

TEST_F(PlayerUnlockTest, AffordableButNotBoughtFillsAtStartAndCountsInARecheck) {
    OpenPanel(10000);
    Simulate(1.6);
    EXPECT_EQ(Bar("Vespa"), 10000.0f);
    EXPECT_EQ(Percent("Vespa"), "100%");
    EXPECT_EQ(Caption("Vespa"), "Select");
    EXPECT_FALSE(Mark("Vespa")) << "not bought, so not the current vehicle";
    EXPECT_EQ(Percent("GhostRider"), "33%");

    // From 4000 stars, a re-check after the wheel paid out 6000 counts Vespa's bar up to 10000 instead of
    // snapping it to full.
    Restart();
    // The restart keeps the data folder, but opening the panel saves a new record over the old
    // one.
    OpenPanel(4000);
    Simulate(1.6);
    EXPECT_EQ(Bar("Vespa"), 4000.0f);
    EXPECT_EQ(Percent("Vespa"), "40%");
    game::DataStore::saveData.TotalStars = 10000;
    Panel().ReCheck();
    Step(1);
    EXPECT_LT(Bar("Vespa"), 4500.0f);
    Simulate(0.75);
    // Half way from 4000 to 10000 is 7000.
    EXPECT_NEAR(Bar("Vespa"), 7000.0f, 300.0f);
    EXPECT_EQ(Percent("GhostRider"), "23%") << "13 % to 33 %, half way";
    Simulate(0.85);
    EXPECT_EQ(Bar("Vespa"), 10000.0f);
    EXPECT_EQ(Percent("Vespa"), "100%");
    EXPECT_EQ(Caption("Vespa"), "Select");

    // Above the price a re-check snaps it full at once.
    game::DataStore::saveData.TotalStars = 10001;
    // One star above the price takes the other branch: exactly 10000 counted up, 10001 is full
    // with no frame stepped in between.
    Panel().ReCheck();
    EXPECT_EQ(Bar("Vespa"), 10000.0f);
    EXPECT_EQ(Percent("Vespa"), "100%");
}

TEST_F(PlayerUnlockTest, AnOwnedVehicleShowsFullWhateverTheStars) {
    game::SaveData record = TutorialDoneRecord();
    record.isGhostRiderUnlock = true;
    record.isBatmanUnlock = true;
    // Stored before the panel opens, so that the panel starts with GhostRider, vehicle 2, as the
    // current one.
    prefs().SetInt("CurrentVehicle", 2);
    OpenPanel(0, record);
    Simulate(1.6);
    EXPECT_EQ(Bar("GhostRider"), 30000.0f);
    EXPECT_EQ(Percent("GhostRider"), "100%");
    EXPECT_EQ(Caption("GhostRider"), "Select");
    EXPECT_TRUE(Mark("GhostRider")) << "owned and current";
    EXPECT_EQ(Caption("BatMan"), "Select");
    EXPECT_FALSE(Mark("BatMan")) << "owned but not current";
    EXPECT_EQ(Bar("Vespa"), 0.0f);
    EXPECT_EQ(Percent("Vespa"), "0%") << "nothing to count from zero to zero";
    EXPECT_EQ(Caption("Vespa"), "Unlock");

    Panel().ReCheck();
    EXPECT_EQ(Bar("BatMan"), 50000.0f);
    EXPECT_EQ(Percent("BatMan"), "100%");
}

TEST_F(PlayerUnlockTest, SelectVehicleZeroOnlySaves) {
    OpenPanel(700);
    // The vehicle, checkpoint and time scale get values that opening the showroom would change, so
    // finding them untouched shows that vehicle 0 skips all of that.
    prefs().SetInt("CurrentVehicle", 3);
    prefs().SetInt("Checkpoint", 2);
    engine->time().SetTimeScale(0.5f);
    // Changed in memory only; the file can hold 9 only if SelectVehicle saves.
    game::DataStore::saveData.TotalHeart = 9;
    Panel().SelectVehicle(0);
    Step(1);
    EXPECT_EQ(SavedRecord().TotalHeart, 9);
    EXPECT_EQ(prefs().GetInt("CurrentVehicle", -1), 3);
    EXPECT_EQ(prefs().GetInt("Checkpoint", -1), 2);
    EXPECT_EQ(engine->time().timeScale(), 0.5f);
    EXPECT_EQ(ActiveBuildIndex(), 22);
}

TEST_F(PlayerUnlockTest, AVehicleButtonOpensTheShowroomOnThatVehicle) {
    OpenPanel(700);
    prefs().SetInt("Checkpoint", 2);
    engine->time().SetTimeScale(0.5f);
    game::DataStore::saveData.TotalHeart = 4;
    // The checks straight after the click need no frame: the scene, stored vehicle, checkpoint,
    // time scale and save are all settled within it.
    Click("Canvas/GhostRiderCard/GhostRiderButton");
    EXPECT_EQ(ActiveBuildIndex(), kShowroom);
    EXPECT_EQ(prefs().GetInt("CurrentVehicle", -1), 2);
    EXPECT_EQ(prefs().GetInt("Checkpoint", -1), 0);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(SavedRecord().TotalHeart, 4);
    // The showroom's components start in this frame, so its own CurrentVehicle is read after it.
    Step(1);
    EXPECT_EQ(On<game::VehicleSelection>("Canvas").CurrentVehicle, 2);
}

}
