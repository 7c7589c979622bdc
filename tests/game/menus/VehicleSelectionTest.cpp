/*
 * Drives the vehicle showroom through its on-screen buttons and checks what a player would see,
 * what the game holds in memory and what reaches the save file. Each test goes through
 * OpenShowroom, which starts the game on a record, stores the chosen vehicle and then opens the
 * scene. Tests that loop over cases call Restart before each one, so that a case begins with a new
 * game. Purchases are checked in both the live DataStore::saveData and the record read back by
 * SavedRecord. Effects that need time, such as driving, page turning and the closing panel, are
 * reached by advancing the simulation.
 */
#include "game/menus/VehicleSelection.h"

#include "MenusWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/menus/PathFollower.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"

namespace {

using game::VehicleSelection;

// The index is the vehicle number used in the "CurrentVehicle" preference, so the order matters: 1
// costs 10000 stars, 2 costs 30000, 3 costs 50000, and 0 needs no purchase.
const char* const kVehicles[] = {"Vehicles/Bike", "Vehicles/Vespa", "Vehicles/GhostRider", "Vehicles/BatMan"};

class VehicleSelectionTest : public MenusWorld {
protected:
    /// The showroom opened on `vehicle` with `stars` in the record.
    void OpenShowroom(int vehicle, int stars, game::SaveData record = TutorialDoneRecord()) {
        // `stars` overrides whatever total the caller's record carried.
        record.TotalStars = stars;
        StartGame(record);
        // This has to be written before the scene opens, because the showroom is expected to come
        // up already on the stored vehicle.
        prefs().SetInt("CurrentVehicle", vehicle);
        Open(kShowroom);
    }
    VehicleSelection& Showroom() { return On<VehicleSelection>("Canvas"); }
    game::PathFollower& Follower(int vehicle) { return On<game::PathFollower>(kVehicles[vehicle]); }
    bool ColliderOn(int vehicle) { return On<engine::BoxCollider>(kVehicles[vehicle]).enabled(); }
    // Gives the index of the board's active child, or -1 when none is active. Since the pages are
    // in vehicle order, the result can be compared directly with a vehicle number.
    int Page() {
        engine::GameObject& board = Any("Canvas/LevelBoard");
        int shown = -1;
        for (std::size_t i = 0; i < board.childCount(); ++i) {
            if (board.GetChild(i)->activeSelf()) {
                // At the first active child `shown` is still -1. If children 1 and 2 were both
                // active, the second would find 1 here and fail the test, and 2 would be returned.
                EXPECT_EQ(shown, -1) << "one page at a time";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    /// Opens the buy panel and presses its confirm button, as a player does.
    void BuyOnShow() {
        Step(1); // lays out what the showroom's start has shown
        Click("Canvas/Buy");
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after BuyOnShow still run.
        ASSERT_TRUE(Shown("Canvas/BuyUi"));
        // The panel has only just appeared, so it too gets a frame before its button is pressed.
        Step(1);
        Click("Canvas/BuyUi/Card/UnlockBuyUiBt");
    }
};

TEST_F(VehicleSelectionTest, StartShowsTheStoredVehicleWithItsPriceOrItsSelectButton) {
    struct Case {
        int vehicle;
        bool owned;
        const char* price; // nullptr: the select button shows
    };
    for (const Case c : {Case{0, false, nullptr}, Case{1, false, "10000"}, Case{2, false, "30000"},
                         Case{3, false, "50000"}, Case{2, true, nullptr}}) {
        SCOPED_TRACE(c.vehicle);
        Restart();
        game::SaveData record = TutorialDoneRecord();
        // Ownership is set for vehicle 2 alone, so `owned` has a meaning only in the cases for
        // that vehicle. The last case repeats vehicle 2 as owned to show that the price gives way
        // to the select button.
        record.isGhostRiderUnlock = c.owned;
        // Starting from 2 shows that opening the showroom resets the checkpoint. The fallback of
        // -1 below tells a stored 0 from a missing key.
        prefs().SetInt("Checkpoint", 2);
        OpenShowroom(c.vehicle, 1234, record);
        EXPECT_EQ(prefs().GetInt("Checkpoint", -1), 0);
        EXPECT_EQ(Showroom().CurrentVehicle, c.vehicle);
        EXPECT_EQ(LabelOf("Canvas/Stars/TotalStar"), "1234");
        EXPECT_EQ(Shown("Canvas/Select"), c.price == nullptr);
        EXPECT_EQ(Shown("Canvas/Buy"), c.price != nullptr);
        EXPECT_EQ(Shown("Canvas/CoinNeed"), c.price != nullptr);
        if (c.price) {
            EXPECT_EQ(LabelOf("Canvas/CoinNeed/Content/Price"), c.price);
        }
        EXPECT_EQ(Page(), c.vehicle);
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(Follower(v).isRun, v == c.vehicle);
            EXPECT_EQ(ColliderOn(v), v == c.vehicle);
        }
    }
}

TEST_F(VehicleSelectionTest, BuyingNeedsTheWholePriceAndNotOneStarMore) {
    struct Case {
        int vehicle;
        int stars;
        bool buys;
    };
    // Each priced vehicle is tried with exactly its price and with one star less. Vehicle 1 with
    // 10000 stars is bought and leaves 0, while 9999 stars buy nothing and stay 9999.
    const Case cases[] = {{1, 10000, true},  {1, 9999, false}, {2, 30000, true},
                          {2, 29999, false}, {3, 50000, true}, {3, 49999, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicle << ", " << c.stars << " stars");
        Restart();
        OpenShowroom(c.vehicle, c.stars);
        BuyOnShow();
        const game::SaveData saved = SavedRecord();
        const int left = c.buys ? c.stars - VehicleSelection::PriceOf(c.vehicle) : c.stars;
        // The live record and the saved one are checked separately, since a purchase that changed
        // just one of them would be undone or appear late after a restart.
        EXPECT_EQ(game::DataStore::saveData.TotalStars, left);
        EXPECT_EQ(saved.TotalStars, left);
        EXPECT_EQ(VehicleSelection::IsOwned(game::DataStore::saveData, c.vehicle), c.buys);
        EXPECT_EQ(VehicleSelection::IsOwned(saved, c.vehicle), c.buys);
        EXPECT_EQ(Shown("Canvas/NotEnoughUI"), !c.buys);
        EXPECT_EQ(Shown("Canvas/Select"), c.buys);
        EXPECT_EQ(Shown("Canvas/Buy"), !c.buys);
        EXPECT_EQ(LabelOf("Canvas/Stars/TotalStar"), std::to_string(left));
        // The buy panel has its own label for the star total, which must follow the purchase as
        // well as the one in the showroom.
        EXPECT_EQ(LabelOf("Canvas/BuyUi/Card/BeforeUnlockBuyUi/HaveRow/TotalStarBuyUi"),
                  std::to_string(left));
    }
}

TEST_F(VehicleSelectionTest, BuyingBatManWithFiftyThousandStarsLeavesNoneAndSaves) {
    OpenShowroom(3, 50000);
    Step(1);
    Click("Canvas/Buy");
    EXPECT_EQ(On<engine::ui::Image>("Canvas/BuyUi/Card/BeforeUnlockBuyUi/BuyUiPlayer").sprite,
              "prefabs/menus/pictures/batman.png");
    EXPECT_EQ(LabelOf("Canvas/BuyUi/Card/BeforeUnlockBuyUi/PriceRow/BuyUiPlayerStar"), "50000");
    EXPECT_TRUE(Shown("Canvas/BuyUi/Card/BeforeUnlockBuyUi"));
    EXPECT_FALSE(Shown("Canvas/BuyUi/Card/AfterUnlockBuyUi"));

    Step(1);
    Click("Canvas/BuyUi/Card/UnlockBuyUiBt");
    const game::SaveData saved = SavedRecord();
    EXPECT_EQ(saved.TotalStars, 0);
    EXPECT_TRUE(saved.isBatmanUnlock);
    EXPECT_FALSE(saved.isGhostRiderUnlock);
    EXPECT_FALSE(saved.isVespaUnLock);
    EXPECT_TRUE(Shown("Canvas/Select"));
    EXPECT_FALSE(Shown("Canvas/Buy"));
    EXPECT_FALSE(Shown("Canvas/CoinNeed"));
    EXPECT_TRUE(Shown("Canvas/BuyUi/Card/AfterUnlockBuyUi"));
    EXPECT_FALSE(Shown("Canvas/BuyUi/Card/UnlockBuyUiBt"));
    EXPECT_FALSE(Shown("Canvas/BuyUi/Card/BeforeUnlockBuyUi"));
    // The two steps bracket the closing time: at 0.9 s the panel is still up, and at 0.9 + 0.2 =
    // 1.1 s it is gone.
    Simulate(0.9);
    EXPECT_TRUE(Shown("Canvas/BuyUi")) << "the panel stays for a second";
    Simulate(0.2);
    EXPECT_FALSE(Shown("Canvas/BuyUi"));

    // A stray second purchase of an owned vehicle charges nothing.
    game::DataStore::saveData.TotalStars = 60000;
    // The confirm button is hidden by now, so the method is called directly. 60000 stars would
    // cover the price of 50000, which means only the ownership check can keep the total unchanged.
    Showroom().BuyFn();
    EXPECT_EQ(game::DataStore::saveData.TotalStars, 60000);
}

TEST_F(VehicleSelectionTest, BrowsingWrapsRoundAndStoresTheVehicleAtOnce) {
    struct Case {
        bool next;
        int from, to;
    };
    // The wrap cases are 3 to 0 going forward and 0 to 3 going back; the others are plain steps of
    // one.
    const Case cases[] = {{true, 0, 1},  {true, 1, 2},  {true, 2, 3},  {true, 3, 0},
                          {false, 0, 3}, {false, 1, 0}, {false, 2, 1}, {false, 3, 2}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << (c.next ? "next " : "previous ") << c.from << " -> " << c.to);
        Restart();
        OpenShowroom(c.from, 0);
        Click(c.next ? "Canvas/NextBt" : "Canvas/PreBt");
        EXPECT_EQ(Showroom().CurrentVehicle, c.to);
        // With 0 stars and a record that owns nothing extra, vehicles 1 to 3 are still stored when
        // they are merely looked at.
        EXPECT_EQ(prefs().GetInt("CurrentVehicle", -1), c.to) << "written whether owned or not";
        for (int v = 0; v < 4; ++v) {
            // Right after the click two vehicles are moving, the one leaving and the one arriving,
            // but the collider has already passed to the arriving one.
            EXPECT_EQ(Follower(v).isRun, v == c.from || v == c.to) << v;
            EXPECT_EQ(ColliderOn(v), v == c.to) << v;
        }
        EXPECT_EQ(Shown("Canvas/Buy"), c.to != 0) << "the buttons follow at once";
        EXPECT_EQ(Page(), c.from) << "the board turns its page half a second later";
        Simulate(0.5);
        EXPECT_EQ(Page(), c.to);
    }
}

TEST_F(VehicleSelectionTest, TheArrivingVehicleStopsAtTheMarkWhileTheLeavingOneDrivesOn) {
    OpenShowroom(0, 0);
    // SecondsUntil is taken to give a negative number when the time runs out, so any result from 0
    // up means the vehicle stopped within six seconds.
    ASSERT_GE(SecondsUntil([&] { return !Follower(0).isRun; }, 6.0), 0.0) << "vehicle 0 reaches the mark";
    const engine::Vector3 mark = Any("StopMark").transform().position();
    EXPECT_NEAR(Any(kVehicles[0]).transform().position().x, mark.x, 0.4);

    Click("Canvas/NextBt");
    const double arrived = SecondsUntil([&] { return !Follower(1).isRun; }, 6.0);
    ASSERT_GE(arrived, 0.0);
    EXPECT_NEAR(Any(kVehicles[1]).transform().position().x, mark.x, 0.4);
    EXPECT_TRUE(Follower(0).isRun) << "the leaving vehicle drives past the mark";
    // Vehicle 0 stood at the mark before the click, so being more than 3 units beyond it shows
    // that it left while vehicle 1 was driving in.
    EXPECT_GT(Any(kVehicles[0]).transform().position().x, mark.x + 3.0);

    // Round the loop it parks at the path's end; shown again, it comes round and stops at the mark.
    Simulate(14.0);
    Click("Canvas/PreBt");
    EXPECT_GE(SecondsUntil([&] { return !Follower(0).isRun; }, 8.0), 0.0);
    EXPECT_NEAR(Any(kVehicles[0]).transform().position().x, mark.x, 0.4);
}

// The stage is never empty: whichever vehicle is stored, it stands at the mark a moment after the showroom
// opens, and the others stay out of sight at the path's start.
TEST_F(VehicleSelectionTest, TheStoredVehicleStandsAtTheMarkAsTheShowroomOpens) {
    for (int vehicle = 0; vehicle < 4; ++vehicle) {
        SCOPED_TRACE(vehicle);
        Restart();
        OpenShowroom(vehicle, 0);
        const engine::Vector3 mark = Any("StopMark").transform().position();
        // A quarter of a second is far less than the six seconds allowed for a drive to the mark
        // elsewhere, so the stored vehicle has to start at or close to it.
        Simulate(0.25);
        EXPECT_FALSE(Follower(vehicle).isRun);
        EXPECT_NEAR(Any(kVehicles[vehicle]).transform().position().x, mark.x, 0.4);
        for (int other = 0; other < 4; ++other) {
            if (other != vehicle) {
                EXPECT_LT(Any(kVehicles[other]).transform().position().x, mark.x - 5.0);
            }
        }
    }
}

TEST_F(VehicleSelectionTest, SelectClearsTheRunAndOpensTheMapAtOnce) {
    OpenShowroom(0, 0);
    // Each value is first set to something other than the expected result, so the checks below
    // pass only if pressing Select really resets it.
    game::GameManage::Stars = 300;
    game::GameManage::Flips = 4;
    game::SceneLoad::quickMap = true;
    prefs().SetInt("Checkpoint", 3);
    engine->time().SetTimeScale(0.5f);
    Click("Canvas/Select");
    EXPECT_EQ(game::GameManage::Stars, 0);
    EXPECT_EQ(game::GameManage::Flips, 0);
    EXPECT_FALSE(game::SceneLoad::quickMap);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(prefs().GetInt("Checkpoint", -1), 0);
    // Read straight after the click with no simulated time in between, so a loading scene on the
    // way would be caught here.
    EXPECT_EQ(ActiveBuildIndex(), kMap) << "no loading screen in between";
}

// The roster has indexes 0 to 3, so 9 is out of range. The showroom must fall back to 0, warn with
// the key and the bad value, and offer the select button, since vehicle 0 needs no purchase.
TEST_F(VehicleSelectionTest, AStoredVehicleOutsideTheRosterFallsBackToTheMainBike) {
    log.Clear();
    OpenShowroom(9, 0);
    EXPECT_EQ(Showroom().CurrentVehicle, 0);
    EXPECT_TRUE(log.Contains("\"CurrentVehicle\" 9", engine::LogLevel::Warning));
    EXPECT_TRUE(Shown("Canvas/Select"));
}

}
