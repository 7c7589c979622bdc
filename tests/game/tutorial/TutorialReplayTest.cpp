// The committed tutorial recordings replayed by the real game binary, headless, on a fresh data folder (a
// new player's): one answers every prompt and lands the flip, one reaches the brake zone without a flip.
// The printed outcome and the saved record are checked.

#include "TempDir.h"
#include "game/state/SaveStore.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Quote(const fs::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

/// What the game printed on its standard output (the log goes to standard error), and its exit status.
std::pair<std::string, int> Replay(const fs::path& dataDir, const std::string& recording) {
    // A replay stuck at a prompt no recorded press answers ends at the time limit, with no outcome.
    const std::string command = Quote(STUNTLINE_BINARY) + " --headless --data-dir " + Quote(dataDir) +
                                " --seconds 90 --play-recording " +
                                Quote(testing_support::TestDataDir() / "recordings" / recording) + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return {out, -1};
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        out += buffer.data();
    }
    return {out, pclose(pipe)};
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
