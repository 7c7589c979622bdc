/*
 * Lets the player browse, buy and choose a vehicle, with CurrentVehicle as the state that the
 * methods share. Start reads it from the preferences; NextVehicle and PreVehicle move it and end
 * in AfterBrowse, which stores it and turns the board. CheckVehicle then picks the buttons from
 * the ownership flags in DataStore::saveData. A purchase goes from unlockFn, which fills the
 * panel, to BuyFn, which changes the record, saves it and refreshes labels and buttons. Delayed
 * steps run as coroutines on scaled time.
 */
#include "game/menus/VehicleSelection.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/PathFollower.h"
#include "game/menus/VehicleNumber.h"
#include "game/run/GameManage.h"
#include "game/run/OptionalRefs.h"
#include "game/run/RideVehicle.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

/// Seconds of scaled time between the board's "UpDown" and its new page.
constexpr float kBoardPageDelay = 0.5f;
/// Metres before the stop mark that the vehicle on show starts when the showroom opens: it rolls in and
/// stops within a tenth of a second, so the stage is never empty.
constexpr float kOpeningRunUp = 0.5f;
/// Seconds of scaled time the buy panel stays after a purchase.
constexpr float kBuyPanelClose = 1.0f;

// Passes null through, so a missing board gives a null animator instead of a call on nothing.
engine::Animator* AnimatorOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Animator>() : nullptr;
}

}

std::int32_t VehicleSelection::PriceOf(int vehicle) {
    switch (vehicle) {
    case 1:
        return VepsaPrice;
    case 2:
        return GhostRiderPrice;
    case 3:
        return BatManPrice;
    default:
        return 0;
    }
}

bool VehicleSelection::IsOwned(const SaveData& record, int vehicle) {
    return OwnsVehicle(record, vehicle);
}

// Changes only the record in memory; the caller has to save it. Vehicle 0 has no flag, so it and
// unknown numbers change nothing.
void VehicleSelection::SetOwned(SaveData& record, int vehicle) {
    switch (vehicle) {
    case 1:
        record.isVespaUnLock = true;
        break;
    case 2:
        record.isGhostRiderUnlock = true;
        break;
    case 3:
        record.isBatmanUnlock = true;
        break;
    default:
        break;
    }
}

void VehicleSelection::Describe(engine::TypeBuilder<VehicleSelection>& type) {
    type.Field("Vehicle", &VehicleSelection::Vehicle)
        .Field("CurrentVehicle", &VehicleSelection::CurrentVehicle)
        .Field("LevelBoard", &VehicleSelection::LevelBoard)
        .Field("TotalStar", &VehicleSelection::TotalStar)
        .Field("TotalStarBuyUi", &VehicleSelection::TotalStarBuyUi)
        .Field("BuyUi", &VehicleSelection::BuyUi)
        .Field("AllPlayerImg", &VehicleSelection::AllPlayerImg)
        .Field("BuyUiPlayer", &VehicleSelection::BuyUiPlayer)
        .Field("BuyUiPlayerStar", &VehicleSelection::BuyUiPlayerStar)
        .Field("NotEnoughUI", &VehicleSelection::NotEnoughUI)
        .Field("Select", &VehicleSelection::Select)
        .Field("Buy", &VehicleSelection::Buy)
        .Field("CoinNeed", &VehicleSelection::CoinNeed)
        .Field("UnlockBuyUiBt", &VehicleSelection::UnlockBuyUiBt)
        .Field("BeforeUnlockBuyUi", &VehicleSelection::BeforeUnlockBuyUi)
        .Field("AfterUnlockBuyUi", &VehicleSelection::AfterUnlockBuyUi)
        .Method("NextVehicle", &VehicleSelection::NextVehicle)
        .Method("PreVehicle", &VehicleSelection::PreVehicle)
        .Method("CheckVehicle", &VehicleSelection::CheckVehicle)
        .Method("SelectFn", &VehicleSelection::SelectFn)
        .Method("unlockFn", &VehicleSelection::unlockFn)
        .Method("BuyFn", &VehicleSelection::BuyFn)
        .Method("LoadMap", &VehicleSelection::LoadMap)
        .Method("LevelChange", &VehicleSelection::LevelChange)
        .Method("PreChange", &VehicleSelection::PreChange);
}

void VehicleSelection::Start() {
    engine::Preferences& preferences = engine().preferences();
    preferences.SetInt(prefs::kCheckpoint, 0);
    // The number is clamped before anything uses it, because it selects the vehicle, the collider
    // and the board page below.
    CurrentVehicle = ClampVehicleNumber(preferences.GetInt(prefs::kCurrentVehicle, 0), "VehicleSelection");
    ShowStars();
    SetRunning(CurrentVehicle);
    ArriveAtOnce(CurrentVehicle);
    EnableOnlyCollider(CurrentVehicle);
    // The page is set here without the delay that BoardRoutine uses, since no earlier page has to
    // be turned away first.
    ShowBoardPage(CurrentVehicle);
    SetAnimatorTrigger(AnimatorOf(LevelBoard), "UpDown");
    CheckVehicle();
}

// Notifies the follower of the vehicle on show every frame; the one browsed away from gets its
// last call from NextVehicle or PreVehicle.
void VehicleSelection::Update() {
    if (PathFollower* follower = FollowerOf(CurrentVehicle)) {
        follower->OnPathChanged();
    }
}

// Gives null for a number outside the list, an empty slot or an object without the component, so
// callers test the result instead of the index.
PathFollower* VehicleSelection::FollowerOf(int vehicle) const {
    if (vehicle < 0 || vehicle >= static_cast<int>(Vehicle.size()) || !Vehicle[vehicle]) {
        return nullptr;
    }
    return Vehicle[vehicle]->GetComponent<PathFollower>();
}

void VehicleSelection::SetRunning(int vehicle) {
    if (PathFollower* follower = FollowerOf(vehicle)) {
        follower->isRun = true;
    }
}

// Does nothing when the follower or the tagged mark is missing; the vehicle then keeps the
// position it has.
void VehicleSelection::ArriveAtOnce(int vehicle) {
    PathFollower* follower = FollowerOf(vehicle);
    engine::GameObject* mark = engine().FindWithTag("StopBike");
    if (follower && mark) {
        follower->PlaceShortOf(mark->transform().position(), kOpeningRunUp);
    }
}

void VehicleSelection::EnableOnlyCollider(int vehicle) {
    // Every slot is visited, not just the chosen one, so that the collider enabled before is
    // switched off.
    for (int i = 0; i < static_cast<int>(Vehicle.size()); ++i) {
        if (!Vehicle[i]) {
            continue;
        }
        if (auto* collider = Vehicle[i]->GetComponent<engine::BoxCollider>()) {
            collider->SetEnabled(i == vehicle);
        }
    }
}

void VehicleSelection::ShowStars() {
    const std::string stars = std::to_string(DataStore::saveData.TotalStars);
    SetLabel(TotalStar, stars);
    SetLabel(TotalStarBuyUi, stars);
}

// Child order on the board must match vehicle numbers: page 2 shows the third child and hides the
// others. A page with no child of that index leaves them all hidden.
void VehicleSelection::ShowBoardPage(int page) {
    if (!LevelBoard) {
        return;
    }
    for (std::size_t i = 0; i < LevelBoard->childCount(); ++i) {
        LevelBoard->GetChild(i)->SetActive(static_cast<int>(i) == page);
    }
}

void VehicleSelection::NextVehicle() {
    const int from = CurrentVehicle;
    if (from >= 0 && from < kVehicleCount) {
        // The remainder wraps the end round: from 2 comes 3, and from 3 comes (3 + 1) % 4 = 0.
        const int to = (from + 1) % kVehicleCount;
        // Both vehicles are set running, the old one to leave and the new one to come in.
        // CurrentVehicle still holds the old number here, so the followers are looked up by
        // explicit number.
        for (int vehicle : {from, to}) {
            SetRunning(vehicle);
            if (PathFollower* follower = FollowerOf(vehicle)) {
                follower->OnPathChanged();
            }
        }
        EnableOnlyCollider(to);
        // The wrap is assigned directly because LevelChange only adds one and would turn 3 into 4,
        // which is no vehicle.
        if (to == 0) {
            CurrentVehicle = 0;
        } else {
            LevelChange(to);
        }
    }
    AfterBrowse();
}

void VehicleSelection::PreVehicle() {
    const int from = CurrentVehicle;
    if (from >= 0 && from < kVehicleCount) {
        // Adding the count before subtracting keeps the value from going negative: from 0 comes (0
        // + 3) % 4 = 3, and from 2 comes 5 % 4 = 1.
        const int to = (from + kVehicleCount - 1) % kVehicleCount;
        for (int vehicle : {from, to}) {
            SetRunning(vehicle);
            if (PathFollower* follower = FollowerOf(vehicle)) {
                follower->OnPathChanged();
            }
        }
        EnableOnlyCollider(to);
        // Reaching 3 while going back means a wrap from 0, where PreChange would give -1.
        if (to == kVehicleCount - 1) {
            CurrentVehicle = kVehicleCount - 1;
        } else {
            PreChange(to);
        }
    }
    AfterBrowse();
}

// Must run after CurrentVehicle has changed, since the stored choice, the buttons and the new page
// are all taken from it.
void VehicleSelection::AfterBrowse() {
    engine().preferences().SetInt(prefs::kCurrentVehicle, CurrentVehicle);
    SetAnimatorTrigger(AnimatorOf(LevelBoard), "UpDown");
    StartCoroutine(BoardRoutine());
}

// The buttons are updated before the wait and the page after it. CurrentVehicle is read again
// after the wait, so when the player browses on quickly, an earlier routine shows the latest
// vehicle's page and not its own.
engine::Routine VehicleSelection::BoardRoutine() {
    CheckVehicle();
    co_await engine::WaitForSeconds(kBoardPageDelay);
    ShowBoardPage(CurrentVehicle);
}

void VehicleSelection::CheckVehicle() {
    const bool owned = IsOwned(DataStore::saveData, CurrentVehicle);
    SetObjectActive(Select, owned);
    SetObjectActive(Buy, !owned);
    SetObjectActive(CoinNeed, !owned);
    // The price label lies two levels down, so each level's child count is tested before
    // GetChild(0) is used on it.
    if (!owned && CoinNeed && CoinNeed->childCount() > 0 && CoinNeed->GetChild(0)->childCount() > 0) {
        SetLabel(CoinNeed->GetChild(0)->GetChild(0)->GetComponent<engine::ui::Text>(),
                 std::to_string(PriceOf(CurrentVehicle)));
    }
}

// Clears the run's stars and flips, the quick-map flag and the checkpoint before loading, so that
// the next run starts from zero. The vehicle itself is not written here, because AfterBrowse
// stores it at each browse step.
void VehicleSelection::SelectFn() {
    GameManage::Stars = 0;
    GameManage::Flips = 0;
    SceneLoad::quickMap = false;
    engine().time().SetTimeScale(1.0f);
    engine().preferences().SetInt(prefs::kCheckpoint, 0);
    engine().scenes().LoadScene(SceneLoad::kMapScene);
}

void VehicleSelection::unlockFn() {
    SetObjectActive(BuyUi, true);
    SetObjectActive(UnlockBuyUiBt, true);
    // The panel is put back to its state before a purchase, because BuyFn leaves the other half
    // showing when it succeeds.
    SetObjectActive(BeforeUnlockBuyUi, true);
    SetObjectActive(AfterUnlockBuyUi, false);
    // The pictures start at vehicle 1, so vehicle 3 uses element 2. Vehicle 0 gives -1 and ends in
    // the warning, as does a list that is too short.
    const int picture = CurrentVehicle - 1;
    if (picture >= 0 && picture < static_cast<int>(AllPlayerImg.size())) {
        if (BuyUiPlayer) {
            BuyUiPlayer->SetSprite(AllPlayerImg[picture]);
        }
    } else {
        engine::Log::Warning("VehicleSelection.unlockFn: no picture of vehicle " +
                             std::to_string(CurrentVehicle));
    }
    SetLabel(BuyUiPlayerStar, std::to_string(PriceOf(CurrentVehicle)));
    ShowStars();
}

// Vehicle 0 and numbers outside the range leave at once, as there is nothing to buy.
void VehicleSelection::BuyFn() {
    if (CurrentVehicle < 1 || CurrentVehicle >= kVehicleCount) {
        return;
    }
    SaveData& record = DataStore::saveData;
    if (IsOwned(record, CurrentVehicle)) {
        // The buy button is hidden for owned vehicles; a stray call must not charge twice.
        engine::Log::Warning("VehicleSelection.BuyFn: vehicle " + std::to_string(CurrentVehicle) +
                             " is owned already; nothing bought");
        return;
    }
    const std::int32_t price = PriceOf(CurrentVehicle);
    // A total equal to the price is enough: 10000 stars buy vehicle 1 and leave 0, while 9999 only
    // bring up NotEnoughUI and leave the record untouched.
    if (record.TotalStars < price) {
        SetObjectActive(NotEnoughUI, true);
    } else {
        SetObjectActive(UnlockBuyUiBt, false);
        SetObjectActive(BeforeUnlockBuyUi, false);
        SetObjectActive(AfterUnlockBuyUi, true);
        StartCoroutine(CloseBuyPanel());
        // The charge and the ownership flag are both set before the one save, so the file gets
        // them together.
        record.TotalStars -= price;
        SetOwned(record, CurrentVehicle);
        DataStore::Save();
    }
    // Runs after either outcome; after a purchase it shows the reduced total, and CheckVehicle
    // swaps the buy button for select.
    ShowStars();
    CheckVehicle();
}

engine::Routine VehicleSelection::CloseBuyPanel() {
    co_await engine::WaitForSeconds(kBuyPanelClose);
    SetObjectActive(BuyUi, false);
}

void VehicleSelection::LoadMap() {
    engine().scenes().LoadScene(SceneLoad::kMapScene);
}

// Steps without a range check; the caller handles the wrap before coming here.
void VehicleSelection::LevelChange(int /*i*/) {
    CurrentVehicle += 1;
}

void VehicleSelection::PreChange(int /*i*/) {
    CurrentVehicle -= 1;
}

}
