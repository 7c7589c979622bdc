/*
 * Checks how the player's record moves between memory and the save file. Creating a store loads
 * the file or, on a first start, writes a fresh record; after that only an explicit Save changes
 * the file. The record and the store in charge are static and outlive an engine, so a restart is
 * played by building a new engine on the same folder. Several tests therefore make memory and file
 * differ on purpose, to see which of the two wins.
 */
#include "game/state/DataStore.h"

#include "ReferenceSaveFile.h"
#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

using engine::LogLevel;
using game::DataStore;
using game::SaveData;
namespace fs = std::filesystem;

namespace {

class DataStoreTest : public ::testing::Test {
protected:
    DataStoreTest() {
        // The tests provoke warnings and errors; with the echo off they stay out of the test
        // output, while the capture still receives them.
        engine::Log::SetEcho(false);
        Start();
    }
    ~DataStoreTest() override {
        // The engine goes before the echo comes back, so that its last messages stay quiet too.
        engine.reset();
        engine::Log::SetEcho(true);
    }

    // A start of the application: a new engine on the same data folder.
    void Start() {
        // Without this reset the assignment below would build the new engine while the old one
        // still held the same folder.
        engine.reset();
        engine::EngineConfig config;
        config.dataDir = dir.path();
        config.assetsDir = testing_support::TestDataDir();
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        // Scene files name components by their type, so "DataStore" has to be registered before
        // such a file is loaded.
        game::RegisterStateComponents(engine->registry());
    }

    DataStore* CreateStore(const char* name = "DataStore") {
        return engine->CreateGameObject(name).AddComponent<DataStore>();
    }

    fs::path SaveFile() const { return dir.path() / DataStore::identifier; }
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().starts_with("Models.bin.damaged-")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }
    std::string FileText() const { return state_test::ReadFileText(SaveFile().string()); }
    // Reads 0 when the key is missing, which is the state before a first start has succeeded.
    int FirstStart() const { return engine->preferences().GetInt(game::prefs::kFirstStart, 0); }

    testing_support::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(DataStoreTest, FirstStartWritesTheFreshRecordAndFirstStart) {
    EXPECT_EQ(FirstStart(), 0);
    DataStore* store = CreateStore();
    EXPECT_EQ(DataStore::Instance, store);
    EXPECT_EQ(DataStore::saveData, SaveData{});
    EXPECT_EQ(FirstStart(), 1);
    // Read through a separate SaveStore, so the check concerns the file and not the record in
    // memory.
    EXPECT_EQ(game::SaveStore(SaveFile()).Read().status, game::SaveStore::Status::Ok);
    EXPECT_TRUE(log.Contains("The specified identifier (Models.bin) does not exists.", LogLevel::Warning));
}

TEST_F(DataStoreTest, LaterStartReadsTheFileAndWritesNothing) {
    CreateStore();
    DataStore::saveData.TotalStars = 500;
    DataStore::saveData.levels[1].unlocked = true;
    ASSERT_TRUE(DataStore::Save());
    std::string written = FileText();

    Start();
    // The static record still holds 500 stars from before the restart. Clearing it proves that the
    // values below come from the file.
    DataStore::saveData = SaveData{};
    CreateStore();
    EXPECT_EQ(DataStore::saveData.TotalStars, 500);
    EXPECT_TRUE(DataStore::saveData.levels[1].unlocked);
    // Every write draws a fresh salt, so an unchanged text means no write.
    EXPECT_EQ(FileText(), written);
}

TEST_F(DataStoreTest, HeartSpentWithoutASaveComesBackAfterARestart) {
    CreateStore();
    DataStore::saveData.TotalHeart = 3;
    ASSERT_TRUE(DataStore::Save());
    // Memory now says 2 and the file 3, so the value after the restart tells which one was used.
    DataStore::saveData.TotalHeart -= 1;

    Start();
    CreateStore();
    EXPECT_EQ(DataStore::saveData.TotalHeart, 3);
}

TEST_F(DataStoreTest, SecondStoreRemovesItselfButReloadsTheRecord) {
    DataStore* first = CreateStore("First");
    DataStore::saveData.TotalHeart = 2;
    ASSERT_TRUE(DataStore::Save());
    // The file holds 2 and memory 1. The second store reads the file before it goes, so the
    // unsaved 1 is lost.
    DataStore::saveData.TotalHeart = 1;

    CreateStore("Second");
    EXPECT_EQ(DataStore::Instance, first);
    EXPECT_EQ(DataStore::saveData.TotalHeart, 2);
    engine->RunFrames(1);
    EXPECT_EQ(engine->Find("Second"), nullptr);
    EXPECT_NE(engine->Find("First"), nullptr);
    EXPECT_EQ(DataStore::Instance, first);
}

TEST_F(DataStoreTest, StoreFromSceneDataSurvivesLoadsOfItsScene) {
    fs::path scene = dir.path() / "home.json";
    // The temporary stream closes at the end of the statement, so the scene file is complete
    // before it is loaded.
    std::ofstream(scene)
        << R"({"format": 1, "name": "Home", "objects": [)"
           R"({"name": "DataStore", "components": [{"type": "DataStore"}]}, {"name": "Panel"}]})";
    engine->scenes().LoadSceneFile(scene);
    DataStore* store = DataStore::Instance;
    ASSERT_NE(store, nullptr);
    DataStore::saveData.TotalStars = 77;
    ASSERT_TRUE(DataStore::Save());
    // Loading the scene again creates a second store, which brings back the 77 from the file and
    // then removes itself.
    DataStore::saveData.TotalStars = 0;

    engine->scenes().LoadSceneFile(scene);
    engine->RunFrames(1);
    EXPECT_EQ(DataStore::Instance, store);
    EXPECT_EQ(engine->FindObjectsOfType<DataStore>().size(), 1u);
    EXPECT_EQ(DataStore::saveData.TotalStars, 77);
}

TEST_F(DataStoreTest, DamagedFileAtFirstStartIsKeptBesideTheNewOne) {
    std::ofstream(SaveFile()) << "scrambled progress";
    CreateStore();
    EXPECT_EQ(DataStore::saveData, SaveData{});
    EXPECT_TRUE(log.Contains("cannot be decoded", LogLevel::Error));
    ASSERT_EQ(KeptFiles().size(), 1u);
    // The old bytes are kept unchanged under the new name, while a fresh record takes the usual
    // place.
    EXPECT_EQ(state_test::ReadFileText(KeptFiles()[0].string()), "scrambled progress");
    EXPECT_EQ(game::SaveStore(SaveFile()).Read().status, game::SaveStore::Status::Ok);
    EXPECT_EQ(FirstStart(), 1);
}

// A disk that is full: the file-size limit stops every write of the save file.
TEST_F(DataStoreTest, FailedFirstWriteKeepsPlayGoingAndIsTriedAgain) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the store can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered to 1000 bytes; the hard one stays, so the process may raise
    // it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CreateStore();
    EXPECT_EQ(DataStore::saveData, SaveData{});
    EXPECT_TRUE(log.Contains("Cannot write the save file", LogLevel::Error));
    // The first start is marked only once its write has succeeded, which is why the next start
    // tries again.
    EXPECT_EQ(FirstStart(), 0);
    DataStore::saveData.TotalStars = 5;
    EXPECT_FALSE(DataStore::Save());
    EXPECT_EQ(DataStore::saveData.TotalStars, 5);

    // The limit is lifted before the old handler returns, so no write can raise the signal while
    // it would end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    Start();
    CreateStore();
    EXPECT_EQ(FirstStart(), 1);
    EXPECT_TRUE(fs::is_regular_file(SaveFile()));
}

} // namespace
