/*
 * Runs a level map: it shows one level's record, moves the camera between levels and starts the
 * chosen one. CurrentLevel is the shared state: Start reads it from the preferences, browsing
 * steps it by one, and LevelCheck refreshes the panel from it through Record. Choosing sets
 * m_starting, which blocks browsing and a second start while the LevelStart coroutine drives the
 * vehicle, waits, stores the level number and loads. When SceneLoad::quickMap is set, Start goes
 * through to that routine without a press.
 */
#include "game/menus/LevelSelection.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MapMoves.h"
#include "game/run/LevelManager.h"
#include "game/run/LevelNumber.h"
#include "game/run/LevelRoute.h"
#include "game/run/RideVehicle.h"
#include "game/run/OptionalRefs.h"
#include "game/run/RunClock.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr char kReader[] = "LevelSelection";
/// The best time of a level not finished yet.
constexpr char kNoBestTime[] = "--:--";
/// Seconds of the camera move at start and when browsing.
constexpr float kLoadMoveSeconds = 0.5f;
constexpr float kBrowseMoveSeconds = 1.0f;
// Seconds of scaled time in the level-start routine.
constexpr float kQuickStartDelay = 0.5f;
// The next two waits run back to back, so loading begins 1.2 s after the drive starts, or 1.7 s
// after the choice on the quick path.
constexpr float kDriveWait = 0.8f;
constexpr float kParticleWait = 0.4f;

const engine::Color kFinishedTint{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kNotFinishedTint{0.5f, 0.5f, 0.5f, 1.0f};

void SetSprite(engine::ui::Image* image, const std::string& sprite) {
    if (image) {
        image->SetSprite(sprite);
    }
}

void Tint(engine::ui::Image* image, bool finished) {
    if (image) {
        image->SetColor(finished ? kFinishedTint : kNotFinishedTint);
    }
}

// Vehicle numbers 0 to 3 pick the record's per-vehicle finish flags; any other number counts as
// not finished.
bool FinishedOn(const Level& record, int vehicle) {
    switch (vehicle) {
    case 0:
        return record.MainBike;
    case 1:
        return record.Vespa;
    case 2:
        return record.GhostRider;
    case 3:
        return record.BatMan;
    default:
        return false;
    }
}

}

void LevelSelection::Describe(engine::TypeBuilder<LevelSelection>& type) {
    type.Field("CurrentLevel", &LevelSelection::CurrentLevel)
        .Field("CurrentVehicle", &LevelSelection::CurrentVehicle)
        .Field("isLightStart", &LevelSelection::isLightStart)
        .Field("Lpose", &LevelSelection::Lpose)
        .Field("BikePos", &LevelSelection::BikePos)
        .Field("MainCamera", &LevelSelection::MainCamera)
        .Field("LevelBoard", &LevelSelection::LevelBoard)
        .Field("Vehicls", &LevelSelection::Vehicls)
        .Field("Particle", &LevelSelection::Particle)
        .Field("Select", &LevelSelection::Select)
        .Field("Locked", &LevelSelection::Locked)
        .Field("NavMenu1", &LevelSelection::NavMenu1)
        .Field("NavMenu2", &LevelSelection::NavMenu2)
        .Field("NavMenu3", &LevelSelection::NavMenu3)
        .Field("NavMenu4", &LevelSelection::NavMenu4)
        .Field("TotalStars", &LevelSelection::TotalStars)
        .Field("Timer", &LevelSelection::Timer)
        .Field("StarsHave", &LevelSelection::StarsHave)
        .Field("TimeNeed", &LevelSelection::TimeNeed)
        .Field("FlipNeed", &LevelSelection::FlipNeed)
        .Field("FlipHave", &LevelSelection::FlipHave)
        .Field("TimerCheck", &LevelSelection::TimerCheck)
        .Field("FlipCheck", &LevelSelection::FlipCheck)
        .Field("PlayerBoxCheck", &LevelSelection::PlayerBoxCheck)
        .Field("RightCheck", &LevelSelection::RightCheck)
        .Field("WrongCheck", &LevelSelection::WrongCheck)
        .Field("FlipBox", &LevelSelection::FlipBox)
        .Field("Bike", &LevelSelection::Bike)
        .Field("Vespa", &LevelSelection::Vespa)
        .Field("GhostRider", &LevelSelection::GhostRider)
        .Field("Batman", &LevelSelection::Batman)
        .Field("PlayerBox", &LevelSelection::PlayerBox)
        .Field("BikeNeed", &LevelSelection::BikeNeed)
        .Field("VespaNeed", &LevelSelection::VespaNeed)
        .Field("GhostRiderNeed", &LevelSelection::GhostRiderNeed)
        .Field("BatmanNeed", &LevelSelection::BatmanNeed)
        .Method("LevelCheck", &LevelSelection::LevelCheck)
        .Method("LevelLoad", &LevelSelection::LevelLoad)
        .Method("NextLevel", &LevelSelection::NextLevel)
        .Method("LevelChange", &LevelSelection::LevelChange)
        .Method("PreLevel", &LevelSelection::PreLevel)
        .Method("PreChange", &LevelSelection::PreChange)
        .Method("LevelSelect", &LevelSelection::LevelSelect);
}

// Vehicle and level must be settled before the calls that show them. LevelLoad comes last because
// on the quick path it starts the level at once.
void LevelSelection::Start() {
    engine::Preferences& preferences = engine().preferences();
    preferences.SetInt(prefs::kCheckpoint, 0);
    // The vehicle that drives to the level is the one the level will spawn.
    CurrentVehicle = RideVehicle(preferences, kReader);
    CurrentLevel = ClampLevelNumber(preferences.GetInt(prefs::kCurrentLevel, 1), kReader);
    map::ShowOnlyVehicle(Vehicls, CurrentVehicle);
    LevelCheck();
    // quickMap is still set here on the quick path; LevelStart clears it only after its first
    // wait.
    for (engine::GameObject* nav : {NavMenu1, NavMenu2, NavMenu3, NavMenu4}) {
        SetObjectActive(nav, !SceneLoad::quickMap);
    }
    map::ShowTitle(LevelBoard, CurrentLevel);
    LevelLoad(CurrentLevel - 1);
}

void LevelSelection::Update() {
    if (isLightStart) {
        map::BrightenTreePoint(engine());
    }
}

// Levels count from 1 and the records from 0, so level 1 is index 0. The index must lie within
// both the save's levels and kLevelCount; otherwise the result is null and callers must check it.
// The pointer leads into DataStore::saveData itself, not to a copy.
const Level* LevelSelection::Record() const {
    const int index = CurrentLevel - 1;
    if (index < 0 || index >= static_cast<int>(DataStore::saveData.levels.size()) || index >= kLevelCount) {
        engine::Log::Warning(std::string(kReader) + ": no record of level " + std::to_string(CurrentLevel));
        return nullptr;
    }
    return &DataStore::saveData.levels[index];
}

// Refreshes the panel for CurrentLevel, so callers set that first. Without a record it returns
// early and the panel keeps what it showed before.
void LevelSelection::LevelCheck() {
    const Level* found = Record();
    if (!found) {
        return;
    }
    const Level& record = *found;
    const int index = CurrentLevel - 1;

    // A level whose scene is not built reads as locked: starting it would lead nowhere.
    const bool playable = record.unlocked && engine().scenes().CanOpen(CurrentLevel);
    if (auto* button = Select ? Select->GetComponent<engine::ui::Button>() : nullptr) {
        button->SetInteractable(playable);
    }
    SetObjectActive(Locked, !playable);

    const TimeSpan limit = TimeNeedLevel[index];
    const int flipsNeeded = FlipNeedLevels[index];
    // No time yet reads as a blank, not as a run of zero seconds.
    SetLabel(Timer, record.Time > TimeSpan{0} ? ClockForm(record.Time) : std::string(kNoBestTime));
    SetLabel(TimeNeed, ClockForm(limit));
    SetLabel(TotalStars, std::to_string(DataStore::saveData.TotalStars));
    SetLabel(StarsHave, std::to_string(record.Stars));
    SetLabel(FlipNeed, std::to_string(flipsNeeded));
    SetLabel(FlipHave, std::to_string(record.Flip));

    // A time equal to the limit passes, while zero means not finished and fails although it is
    // below the limit. For flips, with 3 needed, 3 pass and 2 fail.
    SetSprite(TimerCheck, record.Time > TimeSpan{0} && record.Time <= limit ? RightCheck : WrongCheck);
    SetSprite(FlipCheck, record.Flip < flipsNeeded ? WrongCheck : RightCheck);
    SetObjectActive(FlipBox, flipsNeeded > 0);

    Tint(Bike, record.MainBike);
    Tint(Vespa, record.Vespa);
    Tint(GhostRider, record.GhostRider);
    Tint(Batman, record.BatMan);

    // A need from 0 up to just below kAnyVehicle names one vehicle. A negative value, or
    // kAnyVehicle and above, makes no demand, so the box is hidden and its markers are left as
    // they were.
    const int need = record.PlayerNeed;
    if (need >= SaveData::kAnyVehicle || need < 0) {
        SetObjectActive(PlayerBox, false);
        return;
    }
    SetObjectActive(PlayerBox, true);
    engine::GameObject* const markers[] = {BikeNeed, VespaNeed, GhostRiderNeed, BatmanNeed};
    // Sets all four markers, on or off, so that one lit for the level shown before goes out.
    for (int vehicle = 0; vehicle < 4; ++vehicle) {
        SetObjectActive(markers[vehicle], vehicle == need);
    }
    SetSprite(PlayerBoxCheck, FinishedOn(record, need) ? RightCheck : WrongCheck);
}

// Takes a 0-based pose index, unlike LevelChange and PreChange, which take a level number.
void LevelSelection::LevelLoad(int i) {
    map::MoveCamera(MainCamera, map::Entry(Lpose, i, "camera pose", kReader), kLoadMoveSeconds, LevelBoard,
                    lifetime());
    if (SceneLoad::quickMap) {
        LevelSelect();
    }
}

void LevelSelection::NextLevel() {
    // Once the start routine runs, the level it starts stays the one in view.
    if (m_starting) {
        return;
    }
    // The number of camera poses caps browsing: with 15 poses, level 15 stays in view.
    if (CurrentLevel < static_cast<int>(Lpose.size())) {
        LevelChange(CurrentLevel + 1);
    }
}

// The argument only picks the camera pose, while CurrentLevel moves by exactly one, so the two
// agree only when the caller passes CurrentLevel + 1. From level 3, i is 4, CurrentLevel becomes 4
// and the pose index is 3. The step comes first because LevelCheck and the title read the new
// number.
void LevelSelection::LevelChange(int i) {
    CurrentLevel += 1;
    LevelCheck();
    map::ShowTitle(LevelBoard, CurrentLevel);
    map::MoveCamera(MainCamera, map::Entry(Lpose, i - 1, "camera pose", kReader), kBrowseMoveSeconds,
                    LevelBoard, lifetime());
}

void LevelSelection::PreLevel() {
    if (m_starting) {
        return;
    }
    if (CurrentLevel > 1) {
        PreChange(CurrentLevel - 1);
    }
}

// Mirrors LevelChange and expects CurrentLevel - 1: from level 3, i is 2, CurrentLevel becomes 2
// and the pose index is 1. PreLevel's check keeps the result from falling below 1.
void LevelSelection::PreChange(int i) {
    CurrentLevel -= 1;
    LevelCheck();
    map::ShowTitle(LevelBoard, CurrentLevel);
    map::MoveCamera(MainCamera, map::Entry(Lpose, i - 1, "camera pose", kReader), kBrowseMoveSeconds,
                    LevelBoard, lifetime());
}

void LevelSelection::LevelSelect() {
    // A second press while the vehicle drives would load the level twice.
    if (m_starting) {
        return;
    }
    m_starting = true;
    // While the vehicle drives to the level no control of the map may act: the level is chosen.
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    // The group is added on demand, so the object need not carry one beforehand.
    if (!group) {
        group = gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    group->SetInteractable(false);
    StartCoroutine(LevelStart());
}

// Each co_await hands control back to the engine, so Update keeps running between the stages.
// CurrentLevel is read again after the waits, which works because m_starting stops NextLevel and
// PreLevel from changing it meanwhile.
engine::Routine LevelSelection::LevelStart() {
    if (SceneLoad::quickMap) {
        co_await engine::WaitForSeconds(kQuickStartDelay);
        SceneLoad::quickMap = false;
    }
    isLightStart = true;
    map::DriveVehicleTo(Vehicls, CurrentVehicle,
                        map::Entry(BikePos, CurrentLevel - 1, "vehicle point", kReader), lifetime());
    co_await engine::WaitForSeconds(kDriveWait);
    SetObjectActive(Particle, true);
    co_await engine::WaitForSeconds(kParticleWait);
    // Stored before the load, so that Start opens the map on this level next time.
    engine().preferences().SetInt(prefs::kCurrentLevel, CurrentLevel);
    if (LevelManager::Instanse) {
        LevelManager::Instanse->LoadScreen(CurrentLevel);
    } else {
        engine::Log::Warning("LevelSelection: no loading screen (LevelManager); loading level " +
                             std::to_string(CurrentLevel) + " at once");
        engine().scenes().LoadScene(RouteIntoLevel(engine(), CurrentLevel, kReader));
    }
}

}
