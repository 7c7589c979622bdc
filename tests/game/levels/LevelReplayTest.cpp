// Proof that the levels can be won: every committed recording (tests/data/recordings/levelNN.rec) is replayed
// by the real game binary, headless, on a fresh data folder whose record owns the recording's vehicle, and the
// printed outcome and the saved record are checked against the level's rules in assets/data/levels.json.
// Recordings cut short must end in the crash or failed path they lead to, with the record untouched.

#include "GameProcess.h"
#include "TempDir.h"
#include "app/InputRecording.h"
#include "game/menus/LevelTables.h"
#include "game/state/LevelRules.h"
#include "game/state/SaveStore.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ProcessRun;
using testing_support::ShellQuote;

ProcessRun Stuntline(const std::string& args) { return testing_support::RunProgram(STUNTLINE_BINARY, args); }

fs::path RecordingOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.rec", level);
    return testing_support::TestDataDir() / "recordings" / name;
}

/// The levels that have a committed recording, in order.
std::vector<int> RecordedLevels() {
    std::vector<int> levels;
    for (const auto& file : fs::directory_iterator(testing_support::TestDataDir() / "recordings")) {
        int level = 0;
        char tail = 0;
        const std::string name = file.path().filename().string();
        if (std::sscanf(name.c_str(), "level%d.re%c", &level, &tail) == 2 && tail == 'c' && name.size() == 11) {
            levels.push_back(level);
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

/// The rules the recordings are checked against: the file the game reads, never a copy of it.
const game::LevelRuleTable& Rules() {
    static const game::LevelRuleTable rules =
        game::ReadLevelRules(testing_support::AssetsDir() / "data" / "levels.json");
    return rules;
}

/// Where a recording is cut: inside its flip (0.3 s into the longest stretch of leaning back), or 1.2 s
/// before that stretch, on the approach to the jump, so that no flip is done.
enum class Cut { InTheFlip, BeforeTheFlip };

app::InputRecording CutShort(const app::InputRecording& full, Cut cut) {
    std::size_t bestStart = 0, bestLength = 0;
    for (std::size_t i = 0; i < full.steps.size();) {
        std::size_t j = i;
        while (j < full.steps.size() && full.steps[j].left) {
            ++j;
        }
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j > i ? j : i + 1;
    }
    constexpr std::size_t kIntoTheFlip = 15, kBeforeTheFlip = 60; // physics steps of 0.02 s
    app::InputRecording shortened = full;
    const std::size_t keep = cut == Cut::InTheFlip ? bestStart + kIntoTheFlip : bestStart - kBeforeTheFlip;
    shortened.steps.resize(std::min(keep, full.steps.size()));
    return shortened;
}

/// A fresh data folder holding a fresh record with the tutorial done, written by the game's own save tool.
class DataFolder {
public:
    /// `vehicle` (1-3) is owned as well as the main bike.
    explicit DataFolder(int vehicle = 0) {
        nlohmann::json record =
            nlohmann::json::parse(std::ifstream(testing_support::TestDataDir() / "recordings" / "tutorial_done.json"));
        const char* unlock[] = {nullptr, "isVespaUnLock", "isGhostRiderUnlock", "isBatmanUnlock"};
        if (vehicle >= 1 && vehicle <= 3) {
            record[unlock[vehicle]] = true;
        }
        std::ofstream(m_dir.path() / "record.json") << record.dump();
        const ProcessRun encoded = Stuntline("savetool encode " + ShellQuote(m_dir.path() / "record.json") + " " +
                                             ShellQuote(m_dir.path() / "Models.bin"));
        EXPECT_EQ(encoded.status, 0) << encoded.out;
        fresh = Saved();
    }
    const fs::path& path() const { return m_dir.path(); }
    ProcessRun Replay(int level, const fs::path& recording) const {
        return Stuntline("--headless --data-dir " + ShellQuote(path()) + " --scene " + std::to_string(level) +
                         " --play-recording " + ShellQuote(recording));
    }
    game::SaveData Saved() const {
        const game::SaveStore::ReadResult read = game::SaveStore(path() / "Models.bin").Read();
        EXPECT_EQ(read.status, game::SaveStore::Status::Ok) << read.reason;
        return read.data;
    }

    game::SaveData fresh;

private:
    testing_support::TempDir m_dir;
};

class EachRecording : public testing::TestWithParam<int> {};

TEST_P(EachRecording, WinsItsLevelInTimeWithTheFlipsOnTheRequiredVehicle) {
    const int level = GetParam();
    const auto index = static_cast<std::size_t>(level - 1);
    ASSERT_LT(index, Rules().size());
    const game::LevelRule& rule = Rules()[index];
    std::string error;
    const auto recording = app::InputRecording::Load(RecordingOf(level), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->scene, level);
    if (rule.requiredVehicle != game::SaveData::kAnyVehicle) {
        EXPECT_EQ(recording->vehicle, rule.requiredVehicle) << "made with the level's required vehicle";
    }
    const DataFolder data(recording->vehicle);
    const game::SaveData& fresh = data.fresh;
    ASSERT_TRUE(fresh.isTutorialComplete);
    ASSERT_EQ(fresh.levels[index].PlayerNeed, rule.requiredVehicle);

    const ProcessRun run = data.Replay(level, RecordingOf(level));
    EXPECT_EQ(run.out, "level Complete\n");
    EXPECT_EQ(run.status, 0);

    const game::SaveData saved = data.Saved();
    const game::Level& done = saved.levels[index];
    EXPECT_TRUE(done.completed);
    EXPECT_TRUE(done.unlocked);
    EXPECT_GT(done.Time.count(), 0);
    EXPECT_LE(done.Time, rule.timeLimit);
    EXPECT_GE(done.Flip, rule.minFlips);
    const bool ridden[] = {done.MainBike, done.Vespa, done.GhostRider, done.BatMan};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(ridden[v], v == recording->vehicle) << "vehicle " << v;
    }
    EXPECT_EQ(done.PlayerNeed, 4) << "a completed level no longer asks for a vehicle";
    // The run passed all three gates: 1000 for the finish, 100 a gate, 50 a flip, all banked.
    const int runStars = 3 * game::LevelTables::CheckPintStars + done.Flip * game::LevelTables::FlipStars;
    EXPECT_EQ(done.Stars, game::LevelTables::LevelCompleteStars + runStars);
    EXPECT_EQ(saved.TotalStars, fresh.TotalStars + game::LevelTables::LevelCompleteStars + runStars);
    if (index + 1 < saved.levels.size()) {
        EXPECT_TRUE(saved.levels[index + 1].unlocked);
    }
    for (std::size_t other = 0; other < saved.levels.size(); ++other) {
        if (other != index && other != index + 1) {
            EXPECT_EQ(saved.levels[other], fresh.levels[other]) << "level " << other + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelReplayTest, EachRecording, testing::ValuesIn(RecordedLevels()),
                         [](const testing::TestParamInfo<int>& param) { return "level" + std::to_string(param.param); });

TEST(LevelReplayTest, LevelsOneToThreeHaveTheirRecordings) {
    const std::vector<int> levels = RecordedLevels();
    for (int level : {1, 2, 3}) {
        EXPECT_NE(std::find(levels.begin(), levels.end(), level), levels.end()) << "level " << level;
    }
}

TEST(LevelReplayTest, ARecordingCutShortEndsInTheCrashOrFailureItLeadsTo) {
    struct Case {
        int level;
        Cut cut;
        const char* outcome;
    };
    // A rider let go in the air lands on his back: a gate was passed, so the retry panel. A rider who gives
    // up the flip still reaches the finish of levels 1 and 3, without the flip they ask for.
    const Case cases[] = {
        {1, Cut::InTheFlip, "crash: retry panel shown\n"}, {2, Cut::InTheFlip, "crash: retry panel shown\n"},
        {3, Cut::InTheFlip, "crash: retry panel shown\n"}, {1, Cut::BeforeTheFlip, "level Failed\n"},
        {3, Cut::BeforeTheFlip, "level Failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.cut == Cut::InTheFlip ? " in" : " before") +
                     " the flip");
        const DataFolder data;
        std::string error;
        const auto full = app::InputRecording::Load(RecordingOf(c.level), error);
        ASSERT_TRUE(full) << error;
        const app::InputRecording shortened = CutShort(*full, c.cut);
        ASSERT_LT(shortened.steps.size(), full->steps.size());
        const fs::path file = data.path() / "cut.rec";
        ASSERT_TRUE(shortened.Save(file));

        const ProcessRun run = data.Replay(c.level, file);
        EXPECT_EQ(run.out, c.outcome);
        EXPECT_EQ(run.status, 0);
        const game::SaveData saved = data.Saved();
        EXPECT_TRUE(saved.levels == data.fresh.levels) << "the record is unchanged";
        EXPECT_EQ(saved.TotalStars, data.fresh.TotalStars);
    }
}

TEST(LevelReplayTest, OnANewPlayersFolderTheReplayEndsSayingTheRunNeverStarted) {
    // Before the tutorial is done a level's run does not start; the replay must say so and stop, not wait.
    const testing_support::TempDir empty;
    const ProcessRun run = Stuntline("--headless --data-dir " + ShellQuote(empty.path()) + " --scene 1 --play-recording " +
                                     ShellQuote(RecordingOf(1)));
    EXPECT_EQ(run.out, "no outcome: the run never started\n");
    EXPECT_NE(run.status, 0);
}

} // namespace
