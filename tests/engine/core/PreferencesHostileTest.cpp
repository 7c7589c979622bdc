// Preference databases that are damaged, locked by another process or hold values of the wrong type.
#include "engine/core/Preferences.h"

#include "TempDir.h"
#include "engine/core/Log.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Lists the files in the same folder whose names begin with the database's own name followed by
// ".damaged-". The number found tells how often a damaged database was set aside.
std::vector<fs::path> KeptBeside(const fs::path& file) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

// Each case ruins the file in its own way in a new folder. Opening it must log an error, move the
// old file aside and still give a store that writes to disk, which the second opening proves.
TEST(PreferencesHostileTest, DamagedDatabaseIsSetAsideAndAFreshOneKeepsValuesOnDisk) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             std::ofstream(f) << "this is not a database, not at all, but it is long enough to look like a header";
         }},
        {"a database with a header cut short",
         [](const fs::path& f) {
             { engine::Preferences(f).SetInt("Before", 1); }
             // The first 100 bytes of a SQLite file are its header, so the header stays and the
             // pages it describes are gone. The store above is closed by its own scope first, and
             // the write-ahead log is removed so that SQLite can't recover content from it.
             fs::resize_file(f, 100);
             fs::remove(fs::path(f.string() + "-wal"));
         }},
        {"a table of another shape",
         [](const fs::path& f) {
             // Here the file is a sound SQLite database. Only the prefs table differs, having a
             // single column, so the damage shows first when the table is used and not when the
             // file is opened.
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const fs::path file = dir.path() / "preferences.sqlite";
        c.damage(file);
        LogCapture log;
        {
            engine::Preferences prefs(file);
            EXPECT_TRUE(prefs.persistent());
            EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
            prefs.SetInt("FirstStart", 1);
        }
        // Exactly one, because a second copy would mean that the fresh database was taken for
        // damaged too. The scope above has ended, so the store is closed before it is opened
        // again.
        ASSERT_EQ(KeptBeside(file).size(), 1u);
        // Drops the error of the first opening. Otherwise the last check would find that line and
        // fail even though the second opening went well.
        log.Clear();
        engine::Preferences reopened(file);
        EXPECT_EQ(reopened.GetInt("FirstStart"), 1);
        EXPECT_FALSE(log.Contains("damaged"));
    }
}

// Another process holds the write lock: writes go on at frame speed, the latest values arrive once the lock
// is gone.
TEST(PreferencesHostileTest, LockedDatabaseNeverStallsAWriteAndLosesNoValue) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "preferences.sqlite";
    LogCapture log;
    auto prefs = std::make_unique<engine::Preferences>(file);
    prefs->SetInt("Checkpoint", 0);
    // Writes reach the disk some time after SetInt returns. Waiting here makes sure the first one
    // is done before the other connection takes the lock.
    ASSERT_TRUE(prefs->WaitForWrites(std::chrono::seconds(5)));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock right away, where a plain BEGIN would wait for the
    // first write. A second connection in this process stands for the other process.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= 30; ++i) {
        prefs->SetInt("Checkpoint", i);
        prefs->SetString("CheckpointTime", "00:00:" + std::to_string(10 + i));
        prefs->Flush();
    }
    // Thirty writes behind a lock once took a two-second busy wait each.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Reads answer with the latest value while it is still waiting to be written.
    EXPECT_EQ(prefs->GetInt("Checkpoint"), 30);
    // The lock is still held, so the wait must give up after its 300 ms and report that writes are
    // pending.
    EXPECT_FALSE(prefs->WaitForWrites(std::chrono::milliseconds(300)));
    EXPECT_TRUE(log.Contains("locked by another process", LogLevel::Warning));

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(prefs->WaitForWrites(std::chrono::seconds(5)));
    // Closes the store before the file is opened again, so the values below can only come from
    // disk. The last round had i = 30, hence the text "00:00:40".
    prefs.reset();
    engine::Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("Checkpoint"), 30);
    EXPECT_EQ(reopened.GetString("CheckpointTime"), "00:00:40");
}

TEST(PreferencesHostileTest, WrongTypeIsLoggedOnceAndLongTextsAreCut) {
    engine::Preferences prefs("");
    LogCapture log;
    // Five million digits: text that looks like a number but is still a string, so GetInt must
    // return its default and not parse it.
    const std::string huge(5'000'000, '9');
    prefs.SetString("Checkpoint", huge);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prefs.GetInt("Checkpoint", 0), 0);
    }
    // Three failed reads of one key give one line, so a read repeated in every frame can't flood
    // the log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("'Checkpoint' holds a string"), std::string::npos);
    // The line stays short because it quotes just a part of the value, and it names the full
    // length instead.
    EXPECT_LT(log.Lines()[0].text.size(), 400u);
    EXPECT_NE(log.Lines()[0].text.find("5000000 bytes"), std::string::npos);
    // A text short enough to quote comes back unchanged.
    EXPECT_EQ(engine::Preferences::Excerpt("00:01:05.25"), "00:01:05.25");
}

}
