/*
 * Gives achievements and leaderboards their names and lists all achievements. The enum's numeric
 * value is the index into the name table, so both must keep the same order.
 */
#include "game/services/AchievementNames.h"

namespace game {

namespace {

// A new achievement needs its name here too: with too few entries the array still compiles and
// ends in null pointers.
constexpr std::array<const char*, kAchievementCount> kNames{
    "Welcome", "Robin",    "Elsa",    "GhostBiker", "BatRider", "Rider",      "ProRider",
    "MasterRider", "DarkRider", "Bronze", "Silver", "Gold",     "Platinum",   "Diamond",
    "Biker",   "HeavyBiker", "ProBiker", "MasterBiker", "DarkBiker",
};

}

const char* AchievementName(AchievementNames achievement) {
    const auto index = static_cast<std::size_t>(achievement);
    // A value outside the table, even a negative one that wraps to a huge index, gives "Unknown".
    return index < kNames.size() ? kNames[index] : "Unknown";
}

const char* LeaderboardName(LeaderboardNames board) {
    switch (board) {
    case LeaderboardNames::TopRider:
        return "TopRider";
    }
    return "Unknown";
}

std::array<AchievementNames, kAchievementCount> AllAchievements() {
    std::array<AchievementNames, kAchievementCount> all{};
    // Relies on the enumerators running from 0 without gaps.
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<AchievementNames>(i);
    }
    return all;
}

}
