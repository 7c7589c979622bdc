/*
 * Decides when each achievement is earned: a constant table pairs it with a small function that
 * reads the launch count or the save data. Thresholds are template arguments, so a row needs only
 * a plain function pointer. The conditions remember nothing, so the caller has to track what was
 * already granted.
 */
#include "game/services/AchievementRules.h"

namespace game {

namespace {

bool Always(const AchievementInputs&) { return true; }

template <std::int32_t Launches>
bool LaunchedAtLeast(const AchievementInputs& in) {
    return in.gameRun >= Launches;
}

// A damaged record may hold fewer levels; a missing level is not completed.
template <std::size_t Level>
bool LevelCompleted(const AchievementInputs& in) {
    // Levels count from 1 here but from 0 in the vector: LevelCompleted<5> reads levels[4] and
    // needs five records. The size test must stay first.
    return in.save.levels.size() >= Level && in.save.levels[Level - 1].completed;
}

template <std::int32_t Stars>
bool StarsAtLeast(const AchievementInputs& in) {
    return in.save.TotalStars >= Stars;
}

bool VespaUnlocked(const AchievementInputs& in) { return in.save.isVespaUnLock; }
bool GhostRiderUnlocked(const AchievementInputs& in) { return in.save.isGhostRiderUnlock; }
bool BatmanUnlocked(const AchievementInputs& in) { return in.save.isBatmanUnlock; }

using A = AchievementNames;

// A list with fewer rows than kAchievementCount still compiles and leaves null `holds` pointers at
// the end.
constexpr std::array<AchievementRule, kAchievementCount> kRules{{
    {A::Welcome, Always},
    {A::Robin, Always},
    {A::Bronze, LaunchedAtLeast<1>},
    {A::Silver, LaunchedAtLeast<10>},
    {A::Gold, LaunchedAtLeast<25>},
    {A::Platinum, LaunchedAtLeast<50>},
    {A::Diamond, LaunchedAtLeast<100>},
    {A::Rider, LevelCompleted<1>},
    {A::ProRider, LevelCompleted<5>},
    {A::MasterRider, LevelCompleted<10>},
    {A::DarkRider, LevelCompleted<15>},
    {A::Elsa, VespaUnlocked},
    {A::GhostBiker, GhostRiderUnlocked},
    {A::BatRider, BatmanUnlocked},
    {A::Biker, StarsAtLeast<500>},
    {A::HeavyBiker, StarsAtLeast<10000>},
    {A::ProBiker, StarsAtLeast<25000>},
    {A::MasterBiker, StarsAtLeast<50000>},
    {A::DarkBiker, StarsAtLeast<100000>},
}};

}

const std::array<AchievementRule, kAchievementCount>& AchievementRules() { return kRules; }

}
