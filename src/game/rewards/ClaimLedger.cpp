/*
 * Carries out a daily claim as a fixed series of writes and can resume it from the note left
 * behind. ClaimAndPay writes the note, the claim keys, the payout and the note's removal, in that
 * order. FinishPendingClaim reads such a note and compares totals to learn whether the payout had
 * been made. Both store the claim through StoreClaim, so a repeat writes the same values again.
 */
#include "game/rewards/ClaimLedger.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/rewards/DailyRules.h"
#include "game/state/PrefKeys.h"

#include <chrono>
#include <sstream>

namespace game::rewards {

namespace {

// Long enough for a slow disk; the store keeps the writes in memory if it takes longer.
constexpr std::chrono::milliseconds kDiskWait{2000};

// A timeout is only logged, and the claim goes on.
void WaitForDisk(engine::Preferences& prefs) {
    if (!prefs.WaitForWrites(kDiskWait)) {
        engine::Log::Warning("Daily reward claim: the preference store did not confirm its write in time");
    }
}

void StoreClaim(engine::Preferences& prefs, int instanceId, const ClaimNote& note) {
    prefs.SetInt(prefs::DailyRewardKey(prefs::kLastReward, instanceId), note.day);
    prefs.SetString(prefs::DailyRewardKey(prefs::kLastRewardTime, instanceId), note.claimTime);
    prefs.SetInt(prefs::DailyRewardKey(prefs::kDebugTime, instanceId), note.debugHours);
}

} // namespace

// Fields are separated by single spaces, as in "3 <time> 0 500 1200", so claimTime must be neither
// empty nor contain a space, or DecodeNote would read the fields out of step.
std::string EncodeNote(const ClaimNote& note) {
    std::ostringstream text;
    text << note.day << ' ' << note.claimTime << ' ' << note.debugHours << ' ' << note.amount << ' '
         << note.totalBefore;
    return text.str();
}

std::optional<ClaimNote> DecodeNote(const std::string& text) {
    std::istringstream in(text);
    ClaimNote note;
    if (!(in >> note.day >> note.claimTime >> note.debugHours >> note.amount >> note.totalBefore) || note.day < 1 ||
        !ParseRoundTrip(note.claimTime)) {
        return std::nullopt;
    }
    return note;
}

void ClaimAndPay(engine::Preferences& prefs, int instanceId, const ClaimNote& note, PayoutStore& payout) {
    const std::string noteKey = prefs::DailyRewardKey(kPendingDailyReward, instanceId);
    prefs.SetString(noteKey, EncodeNote(note));
    // The note has to be on disk before the claim keys change, otherwise a kill could leave a
    // claim with no trace of its unpaid reward.
    WaitForDisk(prefs);
    StoreClaim(prefs, instanceId, note);
    WaitForDisk(prefs);
    if (!payout.AddAndSave(IsHearts(note.amount), note.amount)) {
        // The note stays, so the next start tries the payout again.
        return;
    }
    prefs.DeleteKey(noteKey);
}

bool FinishPendingClaim(engine::Preferences& prefs, int instanceId, PayoutStore& payout) {
    const std::string noteKey = prefs::DailyRewardKey(kPendingDailyReward, instanceId);
    if (!prefs.HasKey(noteKey)) {
        return false;
    }
    std::string text = prefs.GetString(noteKey, "");
    std::optional<ClaimNote> note = DecodeNote(text);
    if (!note) {
        engine::Log::Error("Daily reward: unreadable note of an interrupted claim, dropped: " +
                           engine::Preferences::Excerpt(text));
        prefs.DeleteKey(noteKey);
        return true;
    }
    StoreClaim(prefs, instanceId, *note);
    WaitForDisk(prefs);
    bool hearts = IsHearts(note->amount);
    // With 1200 noted and an amount of 500, a total of 1200 means unpaid and is paid now; 1700
    // means the payout was saved, so only the note is dropped.
    if (payout.Total(hearts) == note->totalBefore) {
        engine::Log::Info("Daily reward: paying the interrupted claim of day " + std::to_string(note->day));
        if (!payout.AddAndSave(hearts, note->amount)) {
            return true;
        }
    }
    prefs.DeleteKey(noteKey);
    return true;
}

} // namespace game::rewards
