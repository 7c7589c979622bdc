/*
 * Picks the next level, plays the travel sequence on the map and loads that level with no input
 * from the player. Start stores the new level number first, then sets up vehicle, title and camera
 * from it and launches LevelStart. That routine runs on timed waits and reads the level and
 * vehicle that Start chose.
 */
#include "game/menus/QuickLoadLevel.h"

#include "game/menus/MapMoves.h"
#include "game/run/LevelNumber.h"
#include "game/run/LevelRoute.h"
#include "game/run/RideVehicle.h"
#include "game/run/OptionalRefs.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr char kReader[] = "QuickLoadLevel";
/// Seconds of the camera move at start.
constexpr float kMoveSeconds = 0.5f;
// Seconds of scaled time in the start routine.
constexpr float kStartDelay = 0.6f;
// Shorter than the 1 s drive in DriveVehicleTo, so the effect appears while the vehicle still
// moves; with kParticleWait added, the level loads about 1.2 s after the drive began.
constexpr float kDriveWait = 0.8f;
constexpr float kParticleWait = 0.4f;

}

void QuickLoadLevel::Describe(engine::TypeBuilder<QuickLoadLevel>& type) {
    type.Field("Lpose", &QuickLoadLevel::Lpose)
        .Field("BikePos", &QuickLoadLevel::BikePos)
        .Field("MainCamera", &QuickLoadLevel::MainCamera)
        .Field("LevelBoard", &QuickLoadLevel::LevelBoard)
        .Field("Vehicls", &QuickLoadLevel::Vehicls)
        .Field("Particle", &QuickLoadLevel::Particle)
        .Field("CurrentLevel", &QuickLoadLevel::CurrentLevel)
        .Field("CurrentVehicle", &QuickLoadLevel::CurrentVehicle)
        .Field("isLightStart", &QuickLoadLevel::isLightStart);
}

void QuickLoadLevel::Start() {
    engine::Preferences& preferences = engine().preferences();
    preferences.SetInt(prefs::kCheckpoint, 0);
    const int played = ClampLevelNumber(preferences.GetInt(prefs::kCurrentLevel, 1), kReader);
    // Level 8 is followed by 9; from 9 on the next is random from 1 to 10, as Range leaves out its
    // upper bound, and may repeat the level just played.
    const int next = played <= kLastInOrder ? played + 1 : engine().random().Range(1, kRandomLevels + 1);
    preferences.SetInt(prefs::kCurrentLevel, next);
    // The vehicle that drives to the level is the one the level will spawn.
    CurrentVehicle = RideVehicle(preferences, kReader);
    CurrentLevel = preferences.GetInt(prefs::kCurrentLevel, 1);
    map::ShowOnlyVehicle(Vehicls, CurrentVehicle);
    map::ShowTitle(LevelBoard, CurrentLevel);
    // Levels count from 1 and the list from 0, so level 9 uses entry 8.
    map::MoveCamera(MainCamera, map::Entry(Lpose, CurrentLevel - 1, "camera pose", kReader), kMoveSeconds,
                    LevelBoard, lifetime());
    StartCoroutine(LevelStart());
}

void QuickLoadLevel::Update() {
    if (isLightStart) {
        map::BrightenTreePoint(engine());
    }
}

engine::Routine QuickLoadLevel::LevelStart() {
    // Longer than the 0.5 s camera move, so the vehicle sets off once the camera is in place.
    co_await engine::WaitForSeconds(kStartDelay);
    isLightStart = true;
    map::DriveVehicleTo(Vehicls, CurrentVehicle,
                        map::Entry(BikePos, CurrentLevel - 1, "vehicle point", kReader), lifetime());
    co_await engine::WaitForSeconds(kDriveWait);
    SetObjectActive(Particle, true);
    co_await engine::WaitForSeconds(kParticleWait);
    engine().scenes().LoadScene(RouteIntoLevel(engine(), CurrentLevel, kReader));
}

}
