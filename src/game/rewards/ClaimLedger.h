#pragma once

// A daily claim that pays exactly once however the process ends. The claim and the payout live in two
// stores (the preference store and the save file), so neither order of two plain writes is safe: a kill
// between them pays twice or not at all. The ledger first makes a note of the claim durable, with the total
// as it was before paying; then stores the claim, pays and saves, and drops the note. A note found later is
// finished: the claim is stored again, and the payout made only if the total is still the one noted.

#include <optional>
#include <string>

namespace engine {
class Preferences;
}

namespace game::rewards {

/// Where the payout goes: the progress record and its save file.
class PayoutStore {
public:
    virtual ~PayoutStore() = default;
    /// TotalHeart when `hearts`, else TotalStars.
    virtual int Total(bool hearts) const = 0;
    /// Adds to the total and writes the save file; false when it could not be written.
    virtual bool AddAndSave(bool hearts, int amount) = 0;
};

struct ClaimNote {
    int day = 0;
    /// the claim moment in the round-trip form
    std::string claimTime;
    /// whole hours of the test shift
    int debugHours = 0;
    int amount = 0;
    /// the total before paying
    int totalBefore = 0;
};

/// int-and-text note of a claim under way; "{key}_{instanceId}" for instances other than 0.
inline constexpr char kPendingDailyReward[] = "PendingDailyReward";

std::string EncodeNote(const ClaimNote& note);
std::optional<ClaimNote> DecodeNote(const std::string& text);

/// Stores the claim and pays it, in the order above. Waits for the preference writes to reach the disk.
void ClaimAndPay(engine::Preferences& prefs, int instanceId, const ClaimNote& note, PayoutStore& payout);

/// Finishes a claim that a kill interrupted; true when a note was found.
bool FinishPendingClaim(engine::Preferences& prefs, int instanceId, PayoutStore& payout);

} // namespace game::rewards
