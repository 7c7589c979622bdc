/*
 * Exercises SaveStore against real files in a temporary folder: what Load, Read and Save do when
 * the file is absent, good, damaged, replaced by a folder or cut off part way. The fixture's
 * Store() gives separate stores on the same path and pass phrase, so one can write and another can
 * read with nothing in common but the file. The tests judge the returned record, the captured log
 * and the entries left in the folder. Two tests interrupt a Save, one with a file-size limit and
 * one by killing a child process.
 */
#include "game/state/SaveStore.h"

#include "ReferenceSaveFile.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "game/state/AtomicFile.h"
#include "game/state/SaveDataJson.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using game::Level;
using game::SaveData;
using game::SaveStore;
using game::TimeSpan;
namespace fs = std::filesystem;

namespace {

// Compared as a whole, so the wording, the grammar and the line break before the last sentence are
// all held fixed.
const char kMissingWarning[] = "The specified identifier (Models.bin) does not exists. please use Exists () "
                               "to check for existent before "
                               "calling Load.\nreturning the default(T) instance.";

// Binary mode keeps the bytes exactly as given. The stream is a temporary, so it is closed, and
// the content written out, by the end of the statement.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Counts direct entries only: a folder is one entry, whatever it holds. After a Save, a count of 1
// means that no temporary file stayed behind.
std::size_t CountEntries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class SaveStoreTest : public ::testing::Test {
protected:
    // The echo switch is static and outlives the fixture, so the destructor has to turn it on
    // again for tests that run later in the process.
    SaveStoreTest() { engine::Log::SetEcho(false); }
    ~SaveStoreTest() override { engine::Log::SetEcho(true); }

    // Each call makes a new store, so a record read through it must come from the file and not
    // from what a writer still holds in memory.
    SaveStore Store() const { return SaveStore(file, std::string(state_test::kFixturePassphrase)); }
    // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns SaveData. After a failure the caller still gets whatever data Read
    // filled in.
    SaveData ReadBack() const {
        auto result = Store().Read();
        EXPECT_EQ(result.status, SaveStore::Status::Ok) << result.reason;
        return result.data;
    }

    // Must be declared before `file`, whose initialiser calls dir.path(); members are initialised
    // in order of declaration.
    testing_support::TempDir dir;
    fs::path file = dir.path() / "Models.bin";
    LogCapture log;
};

TEST_F(SaveStoreTest, MissingFileGivesTheFreshRecordAndTheExactWarning) {
    // The second path lacks its parent folders as well as the file; both cases must give the same
    // single warning.
    for (const fs::path& path : {file, dir.path() / "no" / "such" / "Models.bin"}) {
        log.Clear();
        SaveStore store(path, "x");
        EXPECT_EQ(store.Load(), SaveData{});
        // Has to be an ASSERT: with no lines captured, the Lines()[0] below would index an empty
        // container.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, kMissingWarning);
    }
}

TEST_F(SaveStoreTest, SavedRecordLoadsBackEqual) {
    using namespace std::chrono_literals;
    SaveData data = state_test::ReferenceRecord();
    // The span comes to 3727.567 seconds plus 8 ticks, or 37,275,670,008 ticks of 100 ns. It
    // compares equal after loading only if the file keeps single ticks and not just milliseconds.
    data.levels[4] =
        Level(true, true, 1h + 2min + 3s + 4567ms + TimeSpan{8}, 7, 8, false, false, true, true, 4);
    data.levels[5].Time = 42ms;
    // A span of more than 24 hours, which a form with hours, minutes and seconds alone could not
    // hold.
    data.levels[6].Time = std::chrono::days(3);
    SaveStore writer = Store();
    ASSERT_TRUE(writer.Save(data));
    SaveStore reader = Store();
    EXPECT_EQ(reader.Load(), data);
    EXPECT_TRUE(log.Lines().empty());

    // One line of Base64 text and nothing beside it: no temporary file is left over.
    std::string text = state_test::ReadFileText(file.string());
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(CountEntries(dir.path()), 1u);
}

TEST_F(SaveStoreTest, FileOfAnEarlierBuildReads) {
    SaveStore store(state_test::SavesFixture("reference.bin"), std::string(state_test::kFixturePassphrase));
    auto result = store.Read();
    ASSERT_EQ(result.status, SaveStore::Status::Ok) << result.reason;
    EXPECT_EQ(result.data, state_test::ReferenceRecord());
    EXPECT_TRUE(result.notes.empty());
}

struct DamagedCase {
    const char* what;
    std::string content;
};

// Builds one file content for each way decoding can fail. The encrypted cases share a salt and an
// IV, so they differ only in their text or pass phrase.
std::vector<DamagedCase> DamagedFiles() {
    auto salt = state_test::FixtureSalt();
    auto iv = state_test::FixtureIv();
    std::string phrase(state_test::kFixturePassphrase);
    std::string good = state_test::ReadFileText(state_test::SavesFixture("reference.bin"));
    std::string json = game::WriteSaveDataJson(state_test::ReferenceRecord());
    engine::Bytes raw = state_test::ReferenceEncryptInnerRaw(
        state_test::OpenSslBase64(engine::Bytes(json.begin(), json.end())), phrase, salt, iv);
    // Flips one bit without changing the length, and the bytes are then encoded as proper Base64,
    // so this case has neither of the first two cases' faults.
    raw[raw.size() - 40] ^= 0x80;
    // The '#' replaces the first character, which keeps the length but leaves the Base64 alphabet.
    // The byte 0xFF never occurs in valid UTF-8. The halved JSON is encrypted whole, so it
    // decrypts and fails only as JSON. The last content is a single byte over kMaxFileBytes.
    return {
        {"bad Base64", "#" + good.substr(1)},
        {"too short", good.substr(0, 100)},
        {"bad padding", state_test::OpenSslBase64(raw)},
        {"another pass phrase", state_test::ReferenceEncrypt(json, "Another;Phrase!!", salt, iv)},
        {"bad UTF-8", state_test::ReferenceEncrypt("{\"CurrentLevel\":1,\"x\":\"\xFF\"}", phrase, salt, iv)},
        {"bad JSON", state_test::ReferenceEncrypt(json.substr(0, json.size() / 2), phrase, salt, iv)},
        {"JSON of the wrong shape",
         state_test::ReferenceEncrypt(R"({"TotalStars":"many"})", phrase, salt, iv)},
        {"far too large", std::string(SaveStore::kMaxFileBytes + 1, 'A')},
    };
}

TEST_F(SaveStoreTest, DamagedFileGivesTheFreshRecordAndIsKeptOnceAtTheNextSave) {
    for (const DamagedCase& c : DamagedFiles()) {
        SCOPED_TRACE(c.what);
        // Clears what the previous round left, above all its damaged copy, which would otherwise
        // upset the check that no copy exists before the Save.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path() != file) {
                fs::remove_all(entry.path());
            }
        }
        WriteFile(file, c.content);
        log.Clear();

        SaveStore store = Store();
        SaveData data = store.Load();
        EXPECT_EQ(data, SaveData{});
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("cannot be decoded"), std::string::npos) << log.Lines()[0].text;
        // The damaged file stays as it was until a Save.
        EXPECT_EQ(state_test::ReadFileText(file.string()), c.content);
        EXPECT_FALSE(fs::exists(store.damagedCopy()));

        // The star count goes from 10 to 20 over the two saves, so each ReadBack shows that its
        // own Save replaced the file.
        data.TotalStars = 10;
        ASSERT_TRUE(store.Save(data));
        ASSERT_TRUE(fs::exists(store.damagedCopy()));
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing both contents, one
        // of which is longer than kMaxFileBytes.
        EXPECT_TRUE(state_test::ReadFileText(store.damagedCopy().string()) == c.content);
        EXPECT_EQ(ReadBack().TotalStars, 10);

        // Kept once: later saves leave the copy alone.
        data.TotalStars = 20;
        ASSERT_TRUE(store.Save(data));
        // Had the second Save made the copy again, it would now hold the 10-star record instead of
        // the damaged bytes.
        EXPECT_TRUE(state_test::ReadFileText(store.damagedCopy().string()) == c.content);
        EXPECT_EQ(ReadBack().TotalStars, 20);
    }
}

TEST_F(SaveStoreTest, GoodFileMakesNoDamagedCopy) {
    SaveStore store = Store();
    ASSERT_TRUE(store.Save(state_test::ReferenceRecord()));
    SaveData data = store.Load();
    ASSERT_TRUE(store.Save(data));
    EXPECT_FALSE(fs::exists(store.damagedCopy()));
}

TEST_F(SaveStoreTest, FolderInPlaceOfTheFileGivesTheFreshRecordAndAnError) {
    // Makes Models.bin itself a folder, and one that is not empty.
    fs::create_directories(file / "inside");
    SaveStore store = Store();
    EXPECT_EQ(store.Load(), SaveData{});
    EXPECT_TRUE(log.Contains("is a folder", LogLevel::Error));
}

TEST_F(SaveStoreTest, FolderThatCannotBeMadeFailsTheSaveWithAnError) {
    // A regular file stands where a parent folder is needed. Unlike permission bits, this stops
    // root too.
    WriteFile(dir.path() / "plain", "a file, not a folder");
    SaveStore store(dir.path() / "plain" / "data" / "Models.bin", "x");
    EXPECT_FALSE(store.Save(state_test::ReferenceRecord()));
    EXPECT_TRUE(log.Contains("Cannot write the save file", LogLevel::Error));
    EXPECT_EQ(state_test::ReadFileText((dir.path() / "plain").string()), "a file, not a folder");
}

// A disk that fills up mid-write: the file-size limit stops the write part way, as root too.
TEST_F(SaveStoreTest, WriteFailingPartWayKeepsTheOldFile) {
    SaveStore store = Store();
    ASSERT_TRUE(store.Save(state_test::ReferenceRecord()));
    std::string before = state_test::ReadFileText(file.string());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error that Save can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges. The
    // test relies on a save being longer than 1000 bytes.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveData changed = state_test::ReferenceRecord();
    changed.TotalStars = 1;
    bool wrote = store.Save(changed);
    // The limit covers the whole process, so it is lifted before any check can return early or
    // write test output to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(wrote);
    EXPECT_TRUE(log.Contains("Cannot write the save file", LogLevel::Error));
    EXPECT_EQ(state_test::ReadFileText(file.string()), before);
    EXPECT_EQ(CountEntries(dir.path()), 1u);
}

TEST_F(SaveStoreTest, RenameFailingKeepsWhatWasThere) {
    fs::create_directories(file / "inside");
    SaveStore store = Store();
    EXPECT_FALSE(store.Save(state_test::ReferenceRecord()));
    EXPECT_TRUE(log.Contains("cannot rename", LogLevel::Error));
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    // The one entry is the folder named Models.bin; the temporary file must be gone after the
    // failed rename.
    EXPECT_EQ(CountEntries(dir.path()), 1u);
}

// A process killed at any moment of a Save leaves a file that reads: the old record or the new one.
TEST_F(SaveStoreTest, ProcessKilledDuringSavesLeavesAReadableFile) {
    // Puts a complete record in place first, so there is something to read even if a child dies
    // before its first Save ends.
    ASSERT_TRUE(Store().Save(state_test::ReferenceRecord()));
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store = Store();
            SaveData data = state_test::ReferenceRecord();
            for (int i = 0; i < 100000; ++i) {
                data.TotalStars = i;
                store.Save(data);
            }
            // Ends the child without running destructors or exit handlers, which would otherwise
            // act on the fixture and the folder it shares with the parent.
            _exit(0);
        }
        // The wait grows from 500 to 6250 microseconds over the 24 rounds, so the kills land at
        // different points of the save loop.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 250 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child has been reaped, nothing can write to the folder while the parent reads
        // it.
        waitpid(child, &status, 0);

        SaveStore reader = Store();
        auto result = reader.Read();
        ASSERT_EQ(result.status, SaveStore::Status::Ok) << result.reason;
        SaveData expected = state_test::ReferenceRecord();
        // Which save was the last to finish is unknown, so the star count is taken from the file;
        // all other members must match the reference.
        expected.TotalStars = result.data.TotalStars;
        EXPECT_EQ(result.data, expected);
        // Loading sweeps away a temporary file the killed Save left.
        reader.Load();
        EXPECT_EQ(CountEntries(dir.path()), 1u);
    }
}

TEST_F(SaveStoreTest, LoadRemovesOnlyOurOwnStaleTemporaryFiles) {
    ASSERT_TRUE(Store().Save(state_test::ReferenceRecord()));
    // Only this name pairs our file's name with a six-character ending. "keep" has four
    // characters, and the third file belongs to Other.bin.
    WriteFile(dir.path() / "Models.bin.tmp-a1B2c3", "half a save");
    WriteFile(dir.path() / "Models.bin.tmp-keep", "not ours");
    WriteFile(dir.path() / "Other.bin.tmp-a1B2c3", "not ours");
    EXPECT_EQ(Store().Load(), state_test::ReferenceRecord());
    EXPECT_FALSE(fs::exists(dir.path() / "Models.bin.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(dir.path() / "Models.bin.tmp-keep"));
    EXPECT_TRUE(fs::exists(dir.path() / "Other.bin.tmp-a1B2c3"));
}

} // namespace
