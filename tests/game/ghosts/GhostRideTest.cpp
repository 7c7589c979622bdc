// The best run becomes the level's ghost: the committed recording of level 1 is ridden by the real game
// binary, headless, on a fresh data folder, and the run file it leaves is checked; a stored ghost is
// replaced only by a faster finish. Sharing ghosts from the command line, and its refusals.

#include "GameProcess.h"
#include "TempDir.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/RunRecorder.h"
#include "game/state/AtomicFile.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using testing_support::ProcessRun;
using testing_support::ShellQuote;

// The arguments travel as one string, so callers pass each path through ShellQuote.
ProcessRun Stuntline(const std::string& args) {
    return testing_support::RunProgram(STUNTLINE_BINARY, args);
}

fs::path Level1Recording() {
    return testing_support::TestDataDir() / "recordings" / "level01.rec";
}

/// A fresh data folder with the tutorial done, written by the game's own save tool.
class DataFolder {
public:
    // Encodes the finished-tutorial save into the new folder as Models.bin. A gtest ASSERT cannot
    // be used in a constructor, so a failed encode is recorded and the test runs on.
    DataFolder() {
        const fs::path json = testing_support::TestDataDir() / "recordings" / "tutorial_done.json";
        const ProcessRun encoded =
            Stuntline("savetool encode " + ShellQuote(json) + " " + ShellQuote(m_dir.path() / "Models.bin"));
        EXPECT_EQ(encoded.status, 0) << encoded.out;
    }
    const fs::path& path() const { return m_dir.path(); }
    // The ride happens in a process of its own, so a test sees only its output, its status and the
    // files it leaves in this folder.
    ProcessRun RideLevel1() const {
        return Stuntline("--headless --data-dir " + ShellQuote(path()) + " --scene 1 --play-recording " +
                         ShellQuote(Level1Recording()));
    }
    // Records the failure itself when the file does not load, but still returns the empty
    // optional, so the caller has to check before using it.
    std::optional<game::RunRecord> Ghost(int level = 1) const {
        std::string error;
        auto ghost = game::LoadRunFile(game::GhostFile(path(), level), level, error);
        EXPECT_TRUE(ghost) << error;
        return ghost;
    }
    void StoreGhost(const game::RunRecord& run) const {
        ASSERT_FALSE(
            game::ReplaceFileAtomically(game::GhostFile(path(), run.level), game::EncodeRunFile(run)));
    }

private:
    testing_support::TempDir m_dir;
};

/// The ghost the first finish of level 1 leaves; ridden once for all cases.
const game::RunRecord& FirstGhost() {
    // A local static is set up on the first call, so whichever test runs first pays for the ride
    // and each can still run alone. If the ride leaves no ghost the record is empty, which is why
    // the tests first assert that it has frames.
    static const game::RunRecord ghost = [] {
        const DataFolder data;
        const ProcessRun run = data.RideLevel1();
        EXPECT_EQ(run.out, "level Complete\n");
        return data.Ghost().value_or(game::RunRecord{});
    }();
    return ghost;
}

TEST(GhostRide, AFirstFinishLeavesTheLevelsGhostWithTheWholeRun) {
    const game::RunRecord& ghost = FirstGhost();
    ASSERT_FALSE(ghost.frames.empty());
    EXPECT_EQ(ghost.level, 1);
    EXPECT_EQ(ghost.vehicle, 0);
    // Clocks count 10'000'000 ticks to the second.
    EXPECT_GT(ghost.finalClock, 10'000'000) << "a real ride takes more than a second";
    // 30 samples for each second of riding, evenly spaced, to the finish.
    EXPECT_NEAR(static_cast<double>(ghost.frames.back().clock), static_cast<double>(ghost.finalClock), 1e6);
    EXPECT_LT(ghost.frames.front().clock, 1'000'000) << "from the start of the run";
    for (std::size_t i = 0; i < ghost.frames.size(); ++i) {
        // The expected clock comes from the index, multiplied before it is divided, so rounding
        // does not add up: at 30 samples a second frame 1 is at 333'333 and frame 3 at 1'000'000,
        // not 999'999.
        ASSERT_EQ(ghost.frames[i].clock - ghost.frames.front().clock,
                  static_cast<std::int64_t>(i) * 10'000'000 / game::kRunSampleRate)
            << i;
    }
    const std::vector<std::string> someParts = {"Chassis", "FrontWheel", "RearWheel", "Rider/Head",
                                                "Rider/Torso"};
    for (const std::string& part : someParts) {
        EXPECT_NE(std::find(ghost.parts.begin(), ghost.parts.end(), part), ghost.parts.end()) << part;
    }
    // A part's place in the name list is also its place in each frame's poses, so the name is
    // asserted before the index is used.
    const std::size_t chassis = 0;
    ASSERT_EQ(ghost.parts[chassis], "Chassis");
    EXPECT_GT(ghost.frames.back().poses[chassis].x - ghost.frames.front().poses[chassis].x, 50 * 1024)
        << "the ghost rides from the start to the finish";
    const auto gates = std::count_if(ghost.events.begin(), ghost.events.end(), [](const auto& e) {
        return e.kind == game::RunEvent::Kind::Checkpoint;
    });
    EXPECT_GE(gates, 1);
    // 600'000'000 ticks are a minute. A file of 20'000 bytes for a 30 s run works out at 40'000
    // bytes a minute, under the limit of 51'200. Dividing first would lose the fraction.
    const std::size_t bytesPerMinute = game::EncodeRunFile(ghost).size() * 600'000'000 / ghost.finalClock;
    EXPECT_LE(bytesPerMinute, 50u * 1024u);
}

// The offset is added to the ride's own time, so a positive one makes the stored ghost the slower
// of the two.
struct StoredBest {
    const char* what;
    /// The stored ghost's time against this ride's, ticks.
    std::int64_t offset;
    bool replaced;
};

// The same recording is ridden again in each case, so a replaced ghost must equal the first one
// exactly. A tie keeps what is stored.
TEST(GhostRide, OnlyAFasterFinishReplacesTheStoredGhost) {
    const game::RunRecord& ride = FirstGhost();
    ASSERT_FALSE(ride.frames.empty());
    const StoredBest cases[] = {
        {"stored ghost slower by a second", 10'000'000, true},
        {"stored ghost as fast", 0, false},
        {"stored ghost faster by a second", -10'000'000, false},
    };
    for (const StoredBest& c : cases) {
        const DataFolder data;
        game::RunRecord stored = ride;
        stored.finalClock += c.offset;
        // Cut to three frames so that the stored ghost differs from the ride even at offset 0;
        // otherwise the tie could not show which of the two was kept.
        stored.frames.resize(3);
        data.StoreGhost(stored);
        EXPECT_EQ(data.RideLevel1().out, "level Complete\n") << c.what;
        const auto after = data.Ghost();
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ(*after == ride, c.replaced) << c.what;
        EXPECT_EQ(*after == stored, !c.replaced) << c.what;
    }
}

// Uses three folders: one exports, the second imports, and the third takes all the refusals, so
// whatever turns up there came from a command that should have changed nothing.
TEST(GhostRide, AGhostIsExportedAndImportedAsARivalAndBadFilesChangeNothing) {
    const game::RunRecord& ride = FirstGhost();
    ASSERT_FALSE(ride.frames.empty());
    const DataFolder mine;
    mine.StoreGhost(ride);
    const fs::path shared = mine.path() / "shared.run";
    const ProcessRun exported =
        Stuntline("--data-dir " + ShellQuote(mine.path()) + " --export-ghost 1 " + ShellQuote(shared));
    EXPECT_EQ(exported.status, 0) << exported.out;

    const DataFolder friends;
    const ProcessRun imported =
        Stuntline("--data-dir " + ShellQuote(friends.path()) + " --import-ghost " + ShellQuote(shared));
    EXPECT_EQ(imported.status, 0) << imported.out;
    std::string error;
    const auto rival = game::LoadRunFile(game::RivalGhostFile(friends.path(), 1), 1, error);
    ASSERT_TRUE(rival) << error;
    EXPECT_EQ(*rival, ride);

    // Refusals: a damaged file, a level without a ghost, a file for a level that does not exist.
    std::string bytes = game::EncodeRunFile(ride);
    // Flips one bit in the middle and leaves the length alone.
    bytes[bytes.size() / 2] ^= 0x40;
    std::ofstream(mine.path() / "damaged.run", std::ios::binary) << bytes;
    game::RunRecord nowhere = ride;
    nowhere.level = 15;
    std::string far = game::EncodeRunFile(nowhere);
    far[10] = 40;
    std::ofstream(mine.path() / "nowhere.run", std::ios::binary) << far;
    const DataFolder untouched;
    // This folder has no ghosts, so exporting level 2 from it has nothing to write.
    const std::string into = "--data-dir " + ShellQuote(untouched.path());
    const std::string refused[] = {
        into + " --import-ghost " + ShellQuote(mine.path() / "damaged.run"),
        into + " --import-ghost " + ShellQuote(mine.path() / "nowhere.run"),
        into + " --import-ghost " + ShellQuote(mine.path() / "missing.run"),
        into + " --export-ghost 2 " + ShellQuote(untouched.path() / "out.run"),
        into + " --export-ghost 99 " + ShellQuote(untouched.path() / "out.run"),
    };
    for (const std::string& args : refused) {
        const ProcessRun run = Stuntline(args);
        EXPECT_NE(run.status, 0) << args;
        // The word is checked along with the status, because a crash would also end with a nonzero
        // status.
        EXPECT_NE(run.out.find("refused"), std::string::npos) << args << ": " << run.out;
    }
    // A refused import must not even create the ghosts folder, and a refused export must not leave
    // an empty output file.
    EXPECT_FALSE(fs::exists(untouched.path() / "ghosts"));
    EXPECT_FALSE(fs::exists(untouched.path() / "out.run"));
}

} // namespace
