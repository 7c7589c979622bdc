#pragma once

#include "game/state/TimeSpan.h"

#include <cstdint>

namespace game {

/// One level's entry in the progress record. A value: readers copy an entry out, writers store a whole new
/// one.
struct Level {
    Level() = default;
    Level(bool isUnlocked, bool isCompleted, TimeSpan time, std::int32_t stars, std::int32_t flip,
          bool mainBike, bool vespa, bool ghostRider, bool batMan, std::int32_t playerNeed)
        : unlocked(isUnlocked), completed(isCompleted), Time(time), Stars(stars), Flip(flip),
          MainBike(mainBike), Vespa(vespa), GhostRider(ghostRider), BatMan(batMan), PlayerNeed(playerNeed) {}

    /// The level can be started from the map.
    bool unlocked = false;
    /// Finished successfully at least once.
    bool completed = false;
    /// Run clock of the most recent successful finish, ticks of 100 ns.
    TimeSpan Time{0};
    /// Stars of the most recent successful finish, bonus included.
    std::int32_t Stars = 0;
    /// Flips of the most recent successful finish.
    std::int32_t Flip = 0;
    /// Finished on vehicle 0, 1, 2, 3 respectively.
    bool MainBike = false;
    bool Vespa = false;
    bool GhostRider = false;
    bool BatMan = false;
    /// Vehicle number 0-3 that must be ridden to finish; 4 = any vehicle.
    std::int32_t PlayerNeed = 0;

    friend bool operator==(const Level&, const Level&) = default;
};

} // namespace game
