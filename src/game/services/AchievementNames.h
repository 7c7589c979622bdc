#pragma once

#include <array>
#include <cstddef>

namespace game {

/// The game's achievements; the value is the position, and each name is also the achievement's platform
/// identifier and its preference mark.
enum class AchievementNames {
    Welcome,
    Robin,
    Elsa,
    GhostBiker,
    BatRider,
    Rider,
    ProRider,
    MasterRider,
    DarkRider,
    Bronze,
    Silver,
    Gold,
    Platinum,
    Diamond,
    Biker,
    HeavyBiker,
    ProBiker,
    MasterBiker,
    DarkBiker,
};

inline constexpr std::size_t kAchievementCount = 19;

/// The game's leaderboards; the name is the platform identifier.
enum class LeaderboardNames { TopRider };

/// "Welcome" for AchievementNames::Welcome, and so on.
const char* AchievementName(AchievementNames achievement);
const char* LeaderboardName(LeaderboardNames board);

/// Every achievement in declaration order.
std::array<AchievementNames, kAchievementCount> AllAchievements();

}
