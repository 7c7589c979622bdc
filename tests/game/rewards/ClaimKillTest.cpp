/*
 * Kills a separate claiming process at many different moments and checks that its reward is still
 * paid exactly once. Each run saves a record of 3 hearts in a fresh folder, lets ClaimAndKill
 * start and kill the child there, then has ComeBackAndClaim act as the next game start. The
 * processes share nothing but the record file and the preferences database, and the final checks
 * open both again from disk.
 */
#include "ClaimKillSupport.h"

#include "TempDir.h"
#include "engine/core/Preferences.h"
#include "game/rewards/ClaimLedger.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace game::rewards {
namespace {

constexpr char kClaimTime[] = "2026-12-25T06:00:00.0000000Z";
constexpr int kHeartsBefore = 3;

class SaveFilePayout : public PayoutStore {
public:
    explicit SaveFilePayout(const std::filesystem::path& dir) : m_store(dir / "Models.bin"), m_data(m_store.Load()) {}
    int Total(bool hearts) const override { return hearts ? m_data.TotalHeart : m_data.TotalStars; }
    // The return value tells the claim whether the new total reached the disk, which decides
    // whether the claim may be closed.
    bool AddAndSave(bool hearts, int amount) override {
        (hearts ? m_data.TotalHeart : m_data.TotalStars) += amount;
        return m_store.Save(m_data);
    }

private:
    // Must stay declared before m_data, which the constructor loads through it; members are
    // initialised in declaration order.
    SaveStore m_store;
    SaveData m_data;
};

/// Runs the claiming child and kills it `delay` after it starts claiming; true when it finished first.
bool ClaimAndKill(const std::filesystem::path& dir, std::chrono::microseconds delay) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the write end of the pipe, so its 'R' and 'D' bytes arrive at the
    // reads below.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string dirText = dir.string();
    char* args[] = {const_cast<char*>(kClaimChildPath), dirText.data(), const_cast<char*>(kClaimTime), nullptr};
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, kClaimChildPath, &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent kept its own copy of the write end open, the last read would wait forever
    // for a killed child instead of seeing the end of the pipe.
    close(pipeFds[1]);
    char c = 0;
    // Waits for the 'R', so that `delay` counts from the start of the claim and not from the start
    // of the process.
    EXPECT_EQ(read(pipeFds[0], &c, 1), 1);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    // Until this call the child's pid stays reserved even if it has already exited, so the kill
    // above cannot hit another process.
    waitpid(child, &status, 0);
    // Bytes already written stay in the pipe after the child's death: a 'D' means the claim
    // finished first, and end of file means it was cut short.
    bool finished = read(pipeFds[0], &c, 1) == 1 && c == 'D';
    if (delay > std::chrono::seconds(1)) {
        EXPECT_TRUE(finished) << "an unhindered claim did not finish";
    }
    close(pipeFds[0]);
    return finished;
}

// A player coming back after the kill: the game finishes an interrupted claim, then the claim button pays
// only while day 1 is still claimable.
void ComeBackAndClaim(const std::filesystem::path& dir) {
    engine::Preferences prefs(dir / "preferences.sqlite");
    SaveFilePayout payout(dir);
    // This has to come before the check below. Finishing a noted claim records day 1, and the
    // button then pays nothing more.
    FinishPendingClaim(prefs, 0, payout);
    if (prefs.GetInt(prefs::kLastReward, 0) == 0) {
        ClaimAndPay(prefs, 0, ClaimNote{1, kClaimTime, 0, 50, payout.Total(true)}, payout);
    }
    prefs.WaitForWrites(std::chrono::seconds(2));
}

TEST(ClaimKill, AClaimPaysExactlyOnceWhereverTheProcessIsKilled) {
    int finished = 0;
    for (int i = 0; i < 48; ++i) {
        testing_support::TempDir dir;
        SaveData start;
        start.TotalHeart = kHeartsBefore;
        ASSERT_TRUE(SaveStore(dir.path() / "Models.bin").Save(start));
        // Spread over the few milliseconds a claim takes here (more under load); the last run is not killed.
        auto delay = i == 47 ? std::chrono::microseconds(3'000'000) : std::chrono::microseconds(i * i * 8);
        // The delays grow with the square of i, from 0 and 8 us up to 16928 us at i = 46, so the
        // kills are densest near the start of the claim.
        finished += ClaimAndKill(dir.path(), delay) ? 1 : 0;
        ComeBackAndClaim(dir.path());

        SaveData end = SaveStore(dir.path() / "Models.bin").Load();
        EXPECT_EQ(end.TotalHeart, kHeartsBefore + 50) << "killed after " << i * i * 8 << " us";
        engine::Preferences prefs(dir.path() / "preferences.sqlite");
        EXPECT_EQ(prefs.GetInt(prefs::kLastReward, 0), 1);
        EXPECT_EQ(prefs.GetString(prefs::kLastRewardTime, ""), kClaimTime);
        EXPECT_FALSE(prefs.HasKey(kPendingDailyReward));
    }
    // At most 37 of the 48 runs may finish, so at least 11 must have been interrupted for the test
    // to prove anything.
    EXPECT_LT(finished, 38) << "too few runs were killed while claiming";
}

} // namespace
} // namespace game::rewards
