/*
 * Checks how a daily claim is noted, paid and closed, using a payout store in memory in place of
 * the save file. ClaimAndPay leaves its note in the preferences when saving fails, and
 * FinishPendingClaim settles it later by comparing the noted total with the current one. The tests
 * cover the choice between hearts and stars, the retry after a failed save, separate keys for each
 * instance and an unreadable note.
 */
#include "game/rewards/ClaimLedger.h"

#include "engine/core/Preferences.h"
#include "game/rewards/DailyRules.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace game::rewards {
namespace {

// Starts with 5 hearts and 1000 stars, the totals the notes below refer to. `saves` counts
// attempts, including those reported as failed through `saveWorks`.
class MemoryPayout : public PayoutStore {
public:
    int Total(bool hearts) const override { return hearts ? heartTotal : starTotal; }
    bool AddAndSave(bool hearts, int amount) override {
        (hearts ? heartTotal : starTotal) += amount;
        ++saves;
        return saveWorks;
    }
    int heartTotal = 5;
    int starTotal = 1000;
    int saves = 0;
    bool saveWorks = true;
};

TEST(ClaimLedger, NinetyNineIsHeartsAndOneHundredIsStars) {
    struct Case {
        int amount;
        int hearts;
        int stars;
    };
    // The border between the currencies: 99 brings the hearts to 104 and leaves the stars alone,
    // while 100 brings the stars to 1100.
    for (Case c : {Case{99, 5 + 99, 1000}, Case{100, 5, 1000 + 100}}) {
        engine::Preferences prefs("");
        MemoryPayout payout;
        ClaimAndPay(prefs, 0, ClaimNote{2, "2026-12-25T06:00:00.0000000Z", 0, c.amount, payout.Total(IsHearts(c.amount))},
                    payout);
        EXPECT_EQ(payout.heartTotal, c.hearts) << c.amount;
        EXPECT_EQ(payout.starTotal, c.stars) << c.amount;
        EXPECT_EQ(prefs.GetInt(prefs::kLastReward, 0), 2);
        EXPECT_FALSE(prefs.HasKey(kPendingDailyReward));
    }
}

TEST(ClaimLedger, AFailedSaveKeepsTheNoteAndTheNextStartPaysOnce) {
    engine::Preferences prefs("");
    MemoryPayout payout;
    payout.saveWorks = false;
    // The note says 3 hearts on top of a total of 5, for day 1.
    ClaimAndPay(prefs, 0, ClaimNote{1, "2026-12-25T06:00:00.0000000Z", 0, 3, 5}, payout);
    EXPECT_TRUE(prefs.HasKey(kPendingDailyReward));
    // The next start: the record was never written, so its total is the one noted.
    MemoryPayout reloaded;
    reloaded.saveWorks = true;
    // The reloaded total of 5 equals the noted one, so the 3 are still owed and make 8. The second
    // call finds no note, returns false and leaves the 8.
    EXPECT_TRUE(FinishPendingClaim(prefs, 0, reloaded));
    EXPECT_EQ(reloaded.heartTotal, 5 + 3);
    EXPECT_FALSE(FinishPendingClaim(prefs, 0, reloaded));
    EXPECT_EQ(reloaded.heartTotal, 5 + 3);
}

TEST(ClaimLedger, InstancesKeepTheirOwnKeys) {
    engine::Preferences prefs("");
    MemoryPayout payout;
    // Instance 7 stores its day, time and debug offset under keys ending in _7, and the plain key
    // used by instance 0 stays absent.
    ClaimAndPay(prefs, 7, ClaimNote{3, "2026-12-25T06:00:00.0000000Z", 4, 1, 5}, payout);
    EXPECT_EQ(prefs.GetInt("LastReward_7", 0), 3);
    EXPECT_EQ(prefs.GetString("LastRewardTime_7", ""), "2026-12-25T06:00:00.0000000Z");
    EXPECT_EQ(prefs.GetInt("DebugTime_7", 0), 4);
    EXPECT_FALSE(prefs.HasKey(prefs::kLastReward));
}

TEST(ClaimLedger, AnUnreadableNoteIsDroppedWithALogLine) {
    engine::Preferences prefs("");
    prefs.SetString(kPendingDailyReward, "not a note");
    MemoryPayout payout;
    // The result is true because a note was dealt with, although nothing was paid, as `saves`
    // shows.
    EXPECT_TRUE(FinishPendingClaim(prefs, 0, payout));
    EXPECT_EQ(payout.saves, 0);
    EXPECT_FALSE(prefs.HasKey(kPendingDailyReward));
}

} // namespace
} // namespace game::rewards
