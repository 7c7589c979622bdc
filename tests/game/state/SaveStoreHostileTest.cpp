// Save files that are not what they should be: decoder exceptions, special files, files another user left,
// values outside their domain. None may crash the game, stall its start or cost the player the file.
#include "game/state/SaveStore.h"

#include "ReferenceSaveFile.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "game/state/SaveDataJson.h"
#include "game/state/SaveTool.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using game::SaveData;
using game::SaveStore;
using game::TimeSpan;
namespace fs = std::filesystem;

namespace {

// The temporary stream is closed at the end of the statement, so the content is in the file before
// the next step reads it.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string Encrypted(std::string_view json) {
    return state_test::ReferenceEncrypt(json, state_test::kFixturePassphrase, state_test::FixtureSalt(),
                                        state_test::FixtureIv());
}

// Gives each test its own folder and log capture, and silences the log echo while the test runs.
// Damage is planted at the path in file, and a store is then made on it, as at a start of the
// game.
class SaveStoreHostileTest : public ::testing::Test {
protected:
    SaveStoreHostileTest() { engine::Log::SetEcho(false); }
    ~SaveStoreHostileTest() override { engine::Log::SetEcho(true); }

    // Each call makes a new store, so reading through another Store() shows what is on disk and
    // not what an earlier store remembers.
    SaveStore Store() const { return SaveStore(file, std::string(state_test::kFixturePassphrase)); }

    // Lists the set-aside files by their name prefix. Directory order is unspecified, so they are
    // sorted; the names carry a time stamp, which puts the oldest first.
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().starts_with("Models.bin.damaged-")) {
                kept.push_back(entry.path());
            }
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    testing_support::TempDir dir;
    // Initialized from dir, so it must stay declared after it.
    fs::path file = dir.path() / "Models.bin";
    LogCapture log;
};

// Depth 2 gives {"x":[[]]}: valid JSON in a member the record does not have.
std::string Nested(std::size_t depth) {
    return "{\"x\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(SaveStoreHostileTest, EveryDecoderExceptionIsADamagedFile) {
    // These numbers are valid JSON but exceed the range of a double, about 1.8e308. Two of them
    // sit in unknown members, so even a value that would be ignored makes the text undecodable.
    const std::string cases[] = {
        R"({"TotalStars":1e400})",
        R"({"Unknown":-1e400,"TotalStars":3})",
        R"({"levels":[{"Stars":1,"Extra":[1e999]}]})",
    };
    for (const std::string& json : cases) {
        SCOPED_TRACE(json.substr(0, 60));
        EXPECT_FALSE(game::ReadSaveDataJson(json).data);
        WriteFile(file, Encrypted(json));
        log.Clear();
        SaveStore store = Store();
        EXPECT_EQ(store.Load(), SaveData{});
        EXPECT_TRUE(log.Contains("cannot be decoded", LogLevel::Error));
        EXPECT_TRUE(store.damagedPending());

        std::ostringstream out;
        std::ostringstream err;
        // The tool runs on the same path after Load and must still find the damage there,
        // reporting it with exit code 1.
        EXPECT_EQ(game::RunSaveTool({"check", file.string()}, out, err), 1);
        EXPECT_NE(out.str().find("damaged"), std::string::npos) << out.str();
    }
    // Deep nesting inside a member nobody reads is no fault of the file.
    auto deep = game::ReadSaveDataJson(Nested(100000));
    ASSERT_TRUE(deep.data);
    EXPECT_EQ(*deep.data, SaveData{});
}

// Run in a child process: as root, as another user; otherwise with the file's permissions taken away.
int AsAnotherUser(const std::function<int()>& body) {
    // The change of user cannot be undone, so it happens in a child and the test itself keeps its
    // rights. Root ignores permission bits, which is why taking them away is enough only for an
    // ordinary user.
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(90);
        }
        // _exit skips the exit handlers inherited from the test program, which belong to the
        // parent alone. The body's result becomes the exit code; 90 stands for a failed change of
        // user and 99 for a child that did not exit normally.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(SaveStoreHostileTest, FileThatCannotBeReadIsKeptAsideNeverOverwritten) {
    const std::string original = state_test::ReadFileText(state_test::SavesFixture("reference.bin"));
    WriteFile(file, original);
    chmod(file.c_str(), 0600);
    if (geteuid() != 0) {
        chmod(file.c_str(), 0);
    }

    // The folder lets the other user rename: the file goes aside and saving goes on.
    chmod(dir.path().c_str(), 0777);
    // Test assertions made in the child would not reach the parent's results, so each failed step
    // returns its own number: 1 for the loaded record, 2 for the notice, 3 for the save.
    const int code = AsAnotherUser([&] {
        SaveStore store = Store();
        if (store.Load() != SaveData{}) {
            return 1;
        }
        std::string notice = store.TakePlayerNotice();
        // A position other than 0 means that the notice does not begin with this sentence. The
        // second call must give nothing, as a notice is handed out once.
        if (notice.find("Your progress could not be read; it has been kept in ") != 0 ||
            notice.find("Models.bin.damaged-") == std::string::npos || !store.TakePlayerNotice().empty()) {
            return 2;
        }
        return store.Save(SaveData{}) ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    // The child worked on the same folder, so the parent can now look at what it left: one kept
    // file with the original bytes.
    ASSERT_EQ(KeptFiles().size(), 1u);
    EXPECT_EQ(state_test::ReadFileText(KeptFiles()[0].string()), original);
    EXPECT_EQ(Store().Read().status, SaveStore::Status::Ok);

    // A folder the other user cannot change: the file stays and no save replaces it.
    fs::remove(KeptFiles()[0]);
    fs::remove(file);
    WriteFile(file, original);
    chmod(file.c_str(), geteuid() == 0 ? 0600 : 0);
    chmod(dir.path().c_str(), 0755);
    const int refused = AsAnotherUser([&] {
        SaveStore store = Store();
        store.Load();
        // With no rename possible the notice names the save file itself, not a damaged copy.
        if (store.TakePlayerNotice() != "Your progress could not be read; it has been kept in " + file.string()) {
            return 1;
        }
        // Here a successful save is the failure, since it would have replaced progress that could
        // not be read.
        return store.Save(SaveData{}) ? 2 : 0;
    });
    // Rights are restored before the comparison, because a file with mode 0 could not be opened by
    // an ordinary user.
    chmod(dir.path().c_str(), 0700);
    chmod(file.c_str(), 0600);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(state_test::ReadFileText(file.string()), original);
}

TEST_F(SaveStoreHostileTest, SpecialFileInPlaceOfTheSaveIsDamagedAndSetAside) {
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::file_type kept;
    };
    // The device links never reach an end of file, and opening a FIFO for reading normally waits
    // for a writer. A dangling link looks like a missing file to calls that follow it, yet it must
    // count as damage and not as a first start.
    const Case cases[] = {
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, fs::file_type::symlink},
        {"link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", file); }, fs::file_type::symlink},
        {"dangling link", [&] { fs::create_symlink(dir.path() / "nowhere", file); }, fs::file_type::symlink},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"folder", [&] { fs::create_directories(file / "inside"); }, fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's leftovers so that the count of one below holds. remove_all is
        // needed because a kept folder has content; it removes a link without following it.
        for (const fs::path& kept : KeptFiles()) {
            fs::remove_all(kept);
        }
        c.make();
        log.Clear();
        const auto start = std::chrono::steady_clock::now();
        SaveStore store = Store();
        EXPECT_EQ(store.Load(), SaveData{});
        // The limit covers making the store and loading together, so reading a device at length
        // fails the case.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(log.Contains("cannot be decoded", LogLevel::Error));

        SaveData data;
        data.TotalStars = 9;
        ASSERT_TRUE(store.Save(data));
        EXPECT_EQ(Store().Read().data.TotalStars, 9);
        ASSERT_EQ(KeptFiles().size(), 1u);
        // symlink_status looks at the link itself, where status would follow it to the device. The
        // type shows that the object was moved aside as it was, not copied or replaced.
        EXPECT_EQ(fs::symlink_status(KeptFiles()[0]).type(), c.kept);
        EXPECT_EQ(store.damagedCopy(), KeptFiles()[0]);
        // Removes the good save just written, as the next case must create its own object at this
        // path.
        fs::remove(file);
    }
}

TEST_F(SaveStoreHostileTest, ValueOutsideItsDomainFallsBackAndTheFileIsKept) {
    struct Case {
        const char* json;
        std::function<bool(const SaveData&)> holds;
    };
    // Only the bad value is replaced: TotalHeart stays 7 beside a TotalStars of -5. A bad
    // PlayerNeed falls back to the table's value, 0 for level 0 and 1 for level 5, but the
    // completed level 0 gets 4 instead. The last time is 2^63 units of 100 ns below zero, whose
    // positive counterpart does not fit in 64 bits.
    const Case cases[] = {
        {R"({"TotalStars":-5,"TotalHeart":7})", [](const SaveData& d) { return d.TotalStars == 0 && d.TotalHeart == 7; }},
        {R"({"TotalHeart":-1})", [](const SaveData& d) { return d.TotalHeart == 0; }},
        {R"({"levels":[{"unlocked":true,"PlayerNeed":5}]})",
         [](const SaveData& d) { return d.levels[0].unlocked && d.levels[0].PlayerNeed == 0; }},
        {R"({"levels":[{},{},{},{},{},{"PlayerNeed":-1}]})", [](const SaveData& d) { return d.levels[5].PlayerNeed == 1; }},
        {R"({"levels":[{"completed":true,"PlayerNeed":99}]})", [](const SaveData& d) { return d.levels[0].PlayerNeed == 4; }},
        {R"({"levels":[{"Time":"-00:00:01","Stars":-3,"Flip":-2}]})",
         [](const SaveData& d) {
             return d.levels[0].Time == TimeSpan{0} && d.levels[0].Stars == 0 && d.levels[0].Flip == 0;
         }},
        {R"({"levels":[{"Time":"-10675199.02:48:05.4775808"}]})", [](const SaveData& d) { return d.levels[0].Time == TimeSpan{0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        for (const fs::path& kept : KeptFiles()) {
            fs::remove(kept);
        }
        const std::string content = Encrypted(c.json);
        WriteFile(file, content);
        log.Clear();
        SaveStore store = Store();
        SaveData data = store.Load();
        EXPECT_TRUE(c.holds(data));
        EXPECT_TRUE(log.Contains("outside their range", LogLevel::Error));
        // Saving writes the repaired record, so the original bytes must first move to a kept file
        // or the replaced values would be lost.
        ASSERT_TRUE(store.Save(data));
        ASSERT_EQ(KeptFiles().size(), 1u);
        EXPECT_EQ(state_test::ReadFileText(KeptFiles()[0].string()), content);
    }
    // Values inside their domain, at its edges, read as they are.
    SaveData edges;
    edges.TotalStars = std::numeric_limits<std::int32_t>::max();
    edges.CurrentLevel = 15;
    edges.levels[14].PlayerNeed = 4;
    edges.levels[14].Time = TimeSpan::max();
    auto read = game::ReadSaveDataJson(game::WriteSaveDataJson(edges));
    ASSERT_TRUE(read.data);
    EXPECT_EQ(*read.data, edges);
    // Equal data alone would not show a value that was repaired to itself; an empty list proves
    // that the edges count as inside.
    EXPECT_TRUE(read.repairs.empty());
}

TEST_F(SaveStoreHostileTest, TheNewestFewDamagedFilesAreKeptUnderTimeStampedNames) {
    // Each round damages the save afresh and then loads and saves, which sets one more file aside.
    for (int round = 0; round < 8; ++round) {
        WriteFile(file, "damage " + std::to_string(round));
        SaveStore store = Store();
        store.Load();
        ASSERT_TRUE(store.Save(SaveData{}));
    }
    const std::vector<fs::path> kept = KeptFiles();
    ASSERT_EQ(kept.size(), SaveStore::kKeptDamagedFiles);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Rounds 0 to 7 leave eight damaged files, of which the newest five remain: index 0 holds
        // round 3 and index 4 holds round 7. Rounds can fall within the same second, so the number
        // at the end of the name has to keep them in order.
        EXPECT_EQ(state_test::ReadFileText(kept[i].string()), "damage " + std::to_string(i + 3));
        // "Models.bin.damaged-YYYYMMDD-HHMMSS-NNN"
        EXPECT_EQ(kept[i].filename().string().size(), std::string("Models.bin.damaged-").size() + 19);
    }
}

} // namespace
