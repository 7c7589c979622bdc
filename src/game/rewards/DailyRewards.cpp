/*
 * Works out which daily reward can be claimed and pays it through the claim ledger. Once the clock
 * is ready, OnClockReady settles any interrupted claim and CheckRewards loads the stored claim and
 * derives availableReward. ClaimPrize pays that day and checks again, so the fields follow the
 * preference store. Keys carry the instance id, which keeps several reward lists apart.
 */
#include "game/rewards/DailyRewards.h"

#include "engine/core/Log.h"
#include "game/rewards/ClaimLedger.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

/// The progress record and its save file.
class RecordPayout : public rewards::PayoutStore {
public:
    int Total(bool hearts) const override {
        return hearts ? DataStore::saveData.TotalHeart : DataStore::saveData.TotalStars;
    }
    // The result tells whether the save file was written, which decides if the ledger drops its
    // note.
    bool AddAndSave(bool hearts, int amount) override {
        (hearts ? DataStore::saveData.TotalHeart : DataStore::saveData.TotalStars) += amount;
        return DataStore::Save();
    }
};

} // namespace

void DailyRewards::Describe(engine::TypeBuilder<DailyRewards>& type) {
    DescribeCore(type);
    type.Field("rewards", &DailyRewards::rewards)
        .Field("keepOpen", &DailyRewards::keepOpen)
        .Field("resetPrize", &DailyRewards::resetPrize)
        .Method("ClaimPrize", &DailyRewards::ClaimPrize);
}

std::string DailyRewards::Key(const char* key) const { return prefs::DailyRewardKey(key, instanceId); }

void DailyRewards::Start() { StartCoroutine(InitializeDate()); }

void DailyRewards::OnClockReady() {
    debugTime = std::chrono::hours(engine().preferences().GetInt(Key(prefs::kDebugTime), 0));
    RecordPayout payout;
    // Has to come before CheckRewards, because finishing a claim rewrites the keys that
    // CheckRewards reads.
    rewards::FinishPendingClaim(engine().preferences(), instanceId, payout);
    CheckRewards();
}

void DailyRewards::CheckRewards() {
    engine::Preferences& store = engine().preferences();
    lastReward = store.GetInt(Key(prefs::kLastReward), 0);
    std::string stamp = store.GetString(Key(prefs::kLastRewardTime), "");
    // Cleared first, so that a missing or unreadable stamp counts as no claim and does not leave
    // the previous time in place.
    lastRewardTime.reset();
    if (!stamp.empty()) {
        lastRewardTime = rewards::ParseRoundTrip(stamp);
        if (!lastRewardTime) {
            engine::Log::Error("Daily rewards: unreadable " + Key(prefs::kLastRewardTime) + " '" +
                               engine::Preferences::Excerpt(stamp) + "'; counted as no claim yet");
        }
    }
    rewards::DayCheck check =
        rewards::CheckDay(lastRewardTime, lastReward, ShiftedNow(), static_cast<int>(rewards.size()), resetPrize);
    availableReward = check.availableReward;
    lastReward = check.lastReward;
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        int day = availableReward;
        Reward reward = GetReward(day);
        RecordPayout payout;
        // The total is read before paying and by the same IsHearts choice the ledger uses, since
        // recovery compares against it. The shift is cut to whole hours, so 90 minutes are noted
        // as 1.
        rewards::ClaimNote note{day, rewards::FormatRoundTrip(ShiftedNow()),
                                int(std::chrono::duration_cast<std::chrono::hours>(debugTime).count()),
                                reward.reward, payout.Total(rewards::IsHearts(reward.reward))};
        rewards::ClaimAndPay(engine().preferences(), instanceId, note, payout);
        engine::Log::Info("ID " + std::to_string(instanceId) + " Reward [" + std::to_string(reward.reward) + " " +
                          reward.unit + "] Claimed!");
        // Called before CheckRewards below, so availableReward still holds the claimed day when
        // the handler starts.
        if (onClaimPrize) {
            onClaimPrize(day);
        }
    } else {
        engine::Log::Error("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
}

// Days count from 1, so day 3 is element 2; a day outside the list gives an empty Reward.
Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        return {};
    }
    return rewards[static_cast<std::size_t>(day - 1)];
}

std::chrono::microseconds DailyRewards::GetTimeDifference() const {
    return rewards::TimeUntilNextClaim(lastRewardTime, ShiftedNow());
}

} // namespace game
