#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
}

namespace game {

class PathFollower;
struct SaveData;

/// The showroom (build index 16): the four vehicles drive along a path and the one on show stops at the
/// "StopBike" mark; previous and next browse them, select goes to the map with the vehicle on show, buy pays
/// for it with stars.
class VehicleSelection : public engine::Component {
public:
    // Prices in stars, class-wide.
    static constexpr std::int32_t VepsaPrice = 10000;
    static constexpr std::int32_t GhostRiderPrice = 30000;
    static constexpr std::int32_t BatManPrice = 50000;
    static constexpr int kVehicleCount = 4;

    /// Stars vehicle 1-3 costs; 0 for the free main bike and for numbers outside 0-3.
    static std::int32_t PriceOf(int vehicle);
    /// Vehicle 0 is always owned; 1-3 by their flags in the record; others never.
    static bool IsOwned(const SaveData& record, int vehicle);
    static void SetOwned(SaveData& record, int vehicle);

    static void Describe(engine::TypeBuilder<VehicleSelection>& type);

    /// The showroom vehicles by vehicle number; each carries a PathFollower and a BoxCollider.
    std::vector<engine::Ref<engine::GameObject>> Vehicle;
    /// The vehicle on show, 0-3.
    int CurrentVehicle = 0;
    /// The information board: one child page per vehicle, and an Animator with the trigger "UpDown".
    engine::Ref<engine::GameObject> LevelBoard;
    engine::Ref<engine::ui::Text> TotalStar;
    engine::Ref<engine::ui::Text> TotalStarBuyUi;
    engine::Ref<engine::GameObject> BuyUi;
    /// Pictures (an Image's `sprite`) of vehicles 1, 2 and 3; element 0 is vehicle 1.
    std::vector<std::string> AllPlayerImg;
    engine::Ref<engine::ui::Image> BuyUiPlayer;
    engine::Ref<engine::ui::Text> BuyUiPlayerStar;
    engine::Ref<engine::GameObject> NotEnoughUI;
    engine::Ref<engine::GameObject> Select;
    engine::Ref<engine::GameObject> Buy;
    /// The price badge; the label of its first child's first child shows the price.
    engine::Ref<engine::GameObject> CoinNeed;
    engine::Ref<engine::GameObject> UnlockBuyUiBt;
    engine::Ref<engine::GameObject> BeforeUnlockBuyUi;
    engine::Ref<engine::GameObject> AfterUnlockBuyUi;

    /// Shows the next vehicle, 3 wrapping to 0.
    void NextVehicle();
    /// Shows the previous vehicle, 0 wrapping to 3.
    void PreVehicle();
    /// The select button for an owned vehicle, else the buy button with the price badge.
    void CheckVehicle();
    /// Starts play with the vehicle on show: clears the run and loads the map at once.
    void SelectFn();
    /// Opens the buy panel for the vehicle on show.
    void unlockFn();
    /// Buys the vehicle on show when the stars suffice, else shows NotEnoughUI.
    void BuyFn();
    /// Loads the map at once, without the loading screen.
    void LoadMap();
    /// One more / one less on CurrentVehicle; the argument is not used.
    void LevelChange(int i);
    void PreChange(int i);

protected:
    void Start() override;
    void Update() override;

private:
    PathFollower* FollowerOf(int vehicle) const;
    void SetRunning(int vehicle);
    /// Enables the box collider of `vehicle` only.
    /// Puts the vehicle on show just short of the stop mark, so the showroom opens with it in view.
    void ArriveAtOnce(int vehicle);
    void EnableOnlyCollider(int vehicle);
    void ShowStars();
    void ShowBoardPage(int page);
    /// Writes the choice, flips the board and shows its new page half a second later.
    void AfterBrowse();
    engine::Routine BoardRoutine();
    engine::Routine CloseBuyPanel();
};

}
