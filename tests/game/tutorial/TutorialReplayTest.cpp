// The committed tutorial recordings replayed by the real game binary, headless, on a fresh data folder (a
// new player's): one answers every prompt and lands the flip, one reaches the brake zone without a flip.
// The printed outcome and the saved record are checked.

#include "GameProcess.h"
#include "TempDir.h"
#include "game/state/SaveStore.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

/// What the game printed on its standard output, and its exit status.
std::pair<std::string, int> Replay(const fs::path& dataDir, const std::string& recording) {
    using testing_support::ShellQuote;
    // A replay stuck at a prompt no recorded press answers ends at the time limit, with no outcome.
    const testing_support::ProcessRun run = testing_support::RunProgram(
        STUNTLINE_BINARY, "--headless --data-dir " + ShellQuote(dataDir) + " --seconds 90 --play-recording " +
                              ShellQuote(testing_support::TestDataDir() / "recordings" / recording));
    return {run.out, run.status};
}

TEST(TutorialReplayTest, EachRecordingEndsTheTutorialAsItShouldAndOnlyThePassIsRewarded) {
    struct Case {
        const char* recording;
        const char* outcome;
        bool complete;
        int hearts;
    };
    const Case cases[] = {
        {"tutorial_pass.rec", "tutorial passed\n", true, 3},
        {"tutorial_no_flip.rec", "tutorial failed: no flip at the brake zone\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recording);
        const testing_support::TempDir data;
        const auto [out, status] = Replay(data.path(), c.recording);
        EXPECT_EQ(out, c.outcome);
        EXPECT_EQ(status, 0);
        const game::SaveStore::ReadResult saved = game::SaveStore(data.path() / "Models.bin").Read();
        ASSERT_EQ(saved.status, game::SaveStore::Status::Ok) << saved.reason;
        EXPECT_EQ(saved.data.isTutorialComplete, c.complete);
        EXPECT_EQ(saved.data.TotalHeart, c.hearts);
    }
}

}
