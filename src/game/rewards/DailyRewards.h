#pragma once

#include "game/rewards/DailyRewardsCore.h"
#include "game/rewards/DailyRules.h"

#include <optional>

namespace game {

/// The daily rewards' rules and stored state: which day can be claimed, and the claim itself.
class DailyRewards : public DailyRewardsCore {
public:
    /// the days: entry d - 1 is day d
    std::vector<Reward> rewards;
    std::optional<rewards::TimePoint> lastRewardTime;
    /// the day that can be claimed now, 1 to the number of days; 0 when none
    std::int32_t availableReward = 0;
    /// the day claimed last; 0 before the first claim
    std::int32_t lastReward = 0;
    /// the panel stays open after a reward has been shown
    bool keepOpen = true;
    /// a missed day restarts the sequence at day 1
    bool resetPrize = true;
    /// told when a day is claimed, after it has been paid and saved
    std::function<void(int day)> onClaimPrize;
    /// a shift added to `now` by the panel's test buttons
    std::chrono::microseconds debugTime{0};

    static void Describe(engine::TypeBuilder<DailyRewards>& type);

    void CheckRewards();
    /// Claims the available day, paying it into the progress record exactly once.
    void ClaimPrize();
    /// Entry day - 1 of `rewards`; an empty reward outside the list.
    Reward GetReward(int day) const;
    /// The time left until the next claim.
    std::chrono::microseconds GetTimeDifference() const;
    rewards::TimePoint ShiftedNow() const { return now + debugTime; }
    /// The preference key of this list's instance.
    std::string Key(const char* key) const;

protected:
    void Start() override;
    void OnClockReady() override;
};

} // namespace game
