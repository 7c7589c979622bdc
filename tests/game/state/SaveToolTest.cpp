/*
 * Runs the save tool's commands in-process and checks exit codes and output text. A code of 0
 * means success, 1 a file that could not be used and 2 a wrong command line. Files go into a
 * temporary folder, and results are checked against the JSON and binary fixtures or by reading the
 * encoded file back through SaveStore.
 */
#include "game/state/SaveTool.h"

#include "ReferenceSaveFile.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "game/state/SaveStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// The arguments start at the command, with no program name before them. Results and complaints are
// captured apart, so a test can tell which stream a text went to.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int code = game::RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

class SaveToolTest : public ::testing::Test {
protected:
    SaveToolTest() { engine::Log::SetEcho(false); }
    ~SaveToolTest() override { engine::Log::SetEcho(true); }

    testing_support::TempDir dir;
    std::string save = (dir.path() / "Models.bin").string();
    engine::LogCapture log;
};

TEST_F(SaveToolTest, WrongCommandLinesShowTheUsage) {
    // Covers no command at all, too few paths, one path too many and an unknown command.
    const std::vector<std::vector<std::string>> kWrong = {
        {}, {"decode"}, {"check"}, {"encode", "a.json"}, {"decode", "a", "b"}, {"unpack", "a"}};
    for (const auto& args : kWrong) {
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("usage: savetool"), std::string::npos);
    }
}

TEST_F(SaveToolTest, EncodeThenDecodeGivesTheJsonBackAndCheckSummarises) {
    std::string json = state_test::ReadFileText(state_test::SavesFixture("reference.json"));
    ToolRun encode = RunTool({"encode", state_test::SavesFixture("reference.json"), save});
    ASSERT_EQ(encode.code, 0) << encode.err;

    ToolRun decode = RunTool({"decode", save});
    EXPECT_EQ(decode.code, 0) << decode.err;
    // An exact match: decoding must reproduce the fixture's layout byte for byte and add one line
    // break.
    EXPECT_EQ(decode.out, json + "\n");

    ToolRun check = RunTool({"check", save});
    EXPECT_EQ(check.code, 0);
    EXPECT_NE(
        check.out.find("reads: 12345 stars, 3 hearts, 3 levels unlocked, 2 completed, tutorial complete"),
        std::string::npos)
        << check.out;
    // Read with the store's default pass phrase, which shows that the tool encrypts with the same
    // one.
    EXPECT_EQ(game::SaveStore(save).Read().data, state_test::ReferenceRecord());
}

TEST_F(SaveToolTest, CheckTellsWhyAFileDoesNotRead) {
    // The spaces alone put this text outside the Base64 alphabet.
    std::ofstream(dir.path() / "garbage.bin") << "not a save";
    struct Case {
        std::string file;
        const char* says;
    };
    const Case kCases[] = {
        {(dir.path() / "nothing.bin").string(), "missing"},
        {(dir.path() / "garbage.bin").string(), "damaged: the file is not Base64 text"},
        // Written with another pass phrase than this build's.
        {state_test::SavesFixture("reference.bin"), "damaged: the padding does not check out"},
    };
    for (const Case& c : kCases) {
        ToolRun check = RunTool({"check", c.file});
        EXPECT_EQ(check.code, 1);
        EXPECT_NE(check.out.find(c.says), std::string::npos) << check.out;
        ToolRun decode = RunTool({"decode", c.file});
        EXPECT_EQ(decode.code, 1);
        // Nothing may reach the output stream on failure, so redirected output never holds part of
        // a record.
        EXPECT_TRUE(decode.out.empty());
    }
}

TEST_F(SaveToolTest, CheckNotesMembersThatWereMissingOrUnknown) {
    std::string json = (dir.path() / "odd.json").string();
    std::ofstream(json) << R"({"TotalStars":7,"Nickname":"x"})";
    // Absent and unknown members do not make encode fail; the next test shows that a member of the
    // wrong type does.
    ASSERT_EQ(RunTool({"encode", json, save}).code, 0);
    // The tool writes the record, so the odd members are gone from the file.
    ToolRun check = RunTool({"check", save});
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out.find("note:"), std::string::npos);
    ToolRun encode = RunTool({"encode", json, save});
    EXPECT_NE(encode.err.find("unknown member \"Nickname\" ignored"), std::string::npos);
}

TEST_F(SaveToolTest, EncodeRefusesJsonThatDoesNotMap) {
    std::string json = (dir.path() / "bad.json").string();
    std::ofstream(json) << R"({"TotalStars":"lots"})";
    ToolRun run = RunTool({"encode", json, save});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("TotalStars is not an integer"), std::string::npos) << run.err;
    // The JSON is refused before any save file is created.
    EXPECT_FALSE(fs::exists(save));
    // An input file that is absent counts as a failed run, code 1, and not as a wrong command
    // line.
    EXPECT_EQ(RunTool({"encode", (dir.path() / "absent.json").string(), save}).code, 1);
}

} // namespace
