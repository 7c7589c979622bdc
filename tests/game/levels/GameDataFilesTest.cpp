// The level rules and the vehicles' tuning are data files read at start. The committed files hold the values
// the game was made with; a damaged or missing file is reported and the built-in values are used; a fresh
// save record written by the real game keeps its level table byte for byte.

#include "GameProcess.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LevelTables.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/VehicleTuning.h"
#include "game/state/LevelRules.h"
#include "game/state/SaveData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <vector>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The tests edit copies under `m_dir`; this path and the next are opened for reading only, so a
// test run leaves the committed assets as they were.
fs::path RulesFile() { return testing_support::AssetsDir() / "data" / "levels.json"; }
fs::path TuningFile() { return testing_support::AssetsDir() / "data" / "vehicles.json"; }

// A missing or malformed file makes the parse throw, which fails the calling test at once. Each
// call returns a new document that the caller may change freely.
Json Committed(const fs::path& file) { return Json::parse(std::ifstream(file)); }

// The temporary stream dies at the end of the statement, which flushes and closes the file before
// a loader opens it. Opening truncates, so a second write to the same path leaves nothing of the
// first.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

bool SameRules(const game::LevelRuleTable& a, const game::LevelRuleTable& b) {
    // `b` is indexed by the length of `a`, so it must be at least as long.
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Names, themes and music are the designers' to change; the rules a run is judged by are not.
        if (a[i].level != b[i].level || a[i].timeLimit != b[i].timeLimit || a[i].minFlips != b[i].minFlips ||
            a[i].requiredVehicle != b[i].requiredVehicle) {
            return false;
        }
    }
    return true;
}

/// Puts the committed rules back in use whatever a test did.
class GameDataFilesTest : public testing::Test {
protected:
    // The loaded tables are shared by the whole process and outlive a test. This runs even after a
    // failed ASSERT, so a damaged or edited table can't leak into the next test.
    void TearDown() override {
        game::LoadLevelRules(RulesFile());
        game::LoadVehicleTuning(TuningFile());
    }
    testing_support::TempDir m_dir;
};

TEST_F(GameDataFilesTest, TheCommittedFilesHoldTheValuesTheGameWasMadeWith) {
    // Capturing starts before the reads. Loading a bad file falls back to the built-in values, so
    // equal values alone could hide an unread file; the empty log checked below rules that out.
    const engine::LogCapture log;
    EXPECT_TRUE(SameRules(game::ReadLevelRules(RulesFile()), game::BuiltInLevelRules()));
    const game::VehicleTuningTable tuning = game::ReadVehicleTuning(TuningFile());
    const game::VehicleTuningTable builtIn = game::BuiltInVehicleTuning();
    for (std::size_t v = 0; v < tuning.size(); ++v) {
        EXPECT_EQ(tuning[v].jumpForce, builtIn[v].jumpForce) << "vehicle " << v;
        EXPECT_EQ(tuning[v].name, builtIn[v].name);
    }
    // The message is evaluated only when the check fails, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    // The values the level tables have always had: level 6 the Vespa, 4 flips in 50 s; level 15 BatMan.
    const game::LevelRuleTable rules = game::ReadLevelRules(RulesFile());
    // Tables count from 0, so `rules[5]` is level 6. The literals catch a change made to the file
    // and the built-in table together, which the comparison above would let through.
    EXPECT_EQ(rules[5].requiredVehicle, 1);
    EXPECT_EQ(rules[5].minFlips, 4);
    EXPECT_EQ(rules[5].timeLimit, std::chrono::seconds(50));
    EXPECT_EQ(rules[14].requiredVehicle, 3);
    EXPECT_EQ(rules[14].timeLimit, std::chrono::seconds(240));
    EXPECT_EQ(rules[2].requiredVehicle, game::SaveData::kAnyVehicle) << "null in the file is any vehicle";
}

TEST_F(GameDataFilesTest, ADamagedRulesFileIsReportedAndTheBuiltInRulesAreUsed) {
    // `what` labels the case in a failure, `damage` edits a good document, and `says` is a
    // fragment the warning must contain. A null `damage` stands for text that is not JSON at all.
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* says;
    };
    // Each case breaks one thing in an otherwise valid file, so the warning can be tied to it.
    // Setting the second entry's level to 1, for instance, gives 1, 1, 3 and so on: still 15
    // entries, but level 1 twice.
    const Case cases[] = {
        {"not JSON", nullptr, "is damaged"},
        {"14 levels", [](Json& j) { j["levels"].erase(j["levels"].end() - 1); }, "15 entries"},
        {"a level twice", [](Json& j) { j["levels"][1]["level"] = 1; }, "level 1 is given twice"},
        {"level 16", [](Json& j) { j["levels"][14]["level"] = 16; }, "outside 1-15"},
        {"vehicle 7", [](Json& j) { j["levels"][3]["requiredVehicle"] = 7; }, "requiredVehicle"},
        {"negative flips", [](Json& j) { j["levels"][0]["minFlips"] = -1; }, "minFlips is negative"},
        {"no time", [](Json& j) { j["levels"][0]["timeLimitSeconds"] = 0; }, "not a time"},
        {"time as text", [](Json& j) { j["levels"][0]["timeLimitSeconds"] = "40"; }, "is damaged"},
        {"no name", [](Json& j) { j["levels"][0].erase("name"); }, "is damaged"},
        {"format 2", [](Json& j) { j["format"] = 2; }, "not format 1"},
    };
    const fs::path file = m_dir.path() / "levels.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed again for each case so that the damage does not add up.
        Json rules = Committed(RulesFile());
        // An empty `std::function` tests false, and calling it would throw.
        if (c.damage) {
            c.damage(rules);
            Write(file, rules.dump());
        } else {
            Write(file, "{\"format\": 1, \"levels\": [");
        }
        // A new capture for each case, so a warning from an earlier one can't satisfy these
        // checks.
        const engine::LogCapture log;
        game::LoadLevelRules(file);
        EXPECT_TRUE(log.Contains(file.string())) << "the line names the file";
        EXPECT_TRUE(log.Contains(c.says, engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains("using the built-in rules"));
        EXPECT_TRUE(SameRules(game::CurrentLevelRules(), game::BuiltInLevelRules()));
        // Read through the level tables, not the rule table: a load has to refill both. Level 1's
        // built-in limit is 40 s.
        EXPECT_EQ(game::LevelTables::TimeNeedLevel[0], std::chrono::seconds(40));
    }
    const engine::LogCapture log;
    game::LoadLevelRules(m_dir.path() / "missing.json");
    EXPECT_TRUE(log.Contains("cannot be read; using the built-in rules", engine::LogLevel::Warning));
    EXPECT_TRUE(SameRules(game::CurrentLevelRules(), game::BuiltInLevelRules()));
}

TEST_F(GameDataFilesTest, TheRulesInTheFileFillTheLevelTablesAndAFreshRecord) {
    Json rules = Committed(RulesFile());
    // Index 3 is level 4. The half second checks that fractions survive: 47.5 s must arrive as
    // 47500 ms, where whole seconds would give 47000.
    rules["levels"][3]["timeLimitSeconds"] = 47.5;
    rules["levels"][3]["minFlips"] = 3;
    rules["levels"][3]["requiredVehicle"] = 2;
    // Level 6 requires vehicle 1 in the committed file, so finding any vehicle below shows that
    // the null was read.
    rules["levels"][5]["requiredVehicle"] = nullptr;
    const fs::path file = m_dir.path() / "levels.json";
    Write(file, rules.dump());

    game::LoadLevelRules(file);
    EXPECT_EQ(game::LevelTables::TimeNeedLevel[3], std::chrono::milliseconds(47500));
    EXPECT_EQ(game::LevelSelection::FlipNeedLevels[3], 3) << "the map's class-wide tables are the same tables";
    // Built after the load, because a new record takes its required vehicles from the rules in use
    // at that moment.
    const game::SaveData fresh;
    EXPECT_EQ(fresh.levels[3].PlayerNeed, 2);
    EXPECT_EQ(fresh.levels[5].PlayerNeed, game::SaveData::kAnyVehicle);
    EXPECT_EQ(fresh.levels[0].PlayerNeed, 0);
}

TEST_F(GameDataFilesTest, VehicleTuningFromTheFileOrTheBuiltInOneWhenDamaged) {
    Json tuning = Committed(TuningFile());
    tuning["vehicles"][2]["jumpForce"] = 6100;
    const fs::path file = m_dir.path() / "vehicles.json";
    Write(file, tuning.dump());
    game::LoadVehicleTuning(file);
    EXPECT_EQ(game::Motorcycle_Controller::JumpForce(2), 6100.0f);
    // Vehicles run from 0 to 3, so 4 is the first index past the end; it gives no force.
    EXPECT_EQ(game::Motorcycle_Controller::JumpForce(4), 0.0f) << "no such vehicle";

    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"three vehicles", [](Json& j) { j["vehicles"].erase(j["vehicles"].begin()); }, "4 entries"},
        {"negative force", [](Json& j) { j["vehicles"][1]["jumpForce"] = -5; }, "jumpForce is not a force"},
        {"vehicle 9", [](Json& j) { j["vehicles"][3]["vehicle"] = 9; }, "outside 0-3"},
        {"force as text", [](Json& j) { j["vehicles"][0]["jumpForce"] = "4000"; }, "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json damaged = Committed(TuningFile());
        c.damage(damaged);
        Write(file, damaged.dump());
        const engine::LogCapture log;
        game::LoadVehicleTuning(file);
        EXPECT_TRUE(log.Contains(c.says, engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains("using the built-in tuning"));
        // Vehicle 1's built-in force. In the negative case the file says -5 for this same vehicle,
        // so 5000 shows that the bad value was dropped.
        EXPECT_EQ(game::Motorcycle_Controller::JumpForce(1), 5000.0f);
    }
}

TEST(FreshRecordTest, TheGameWritesANewPlayersRecordWithTheLevelTableItAlwaysHad) {
    // The real game on an empty data folder writes the fresh record; the save tool reads it back.
    const testing_support::TempDir empty;
    // The game runs as a separate process, so tables loaded by other tests can't affect it. The
    // frame count makes it end by itself.
    const testing_support::ProcessRun run = testing_support::RunProgram(
        STUNTLINE_BINARY, "--headless --data-dir " + testing_support::ShellQuote(empty.path()) + " --frames 30");
    // Fatal, because decoding needs the save file this run writes.
    ASSERT_EQ(run.status, 0);
    const testing_support::ProcessRun decoded = testing_support::RunProgram(
        STUNTLINE_BINARY, "savetool decode " + testing_support::ShellQuote(empty.path() / "Models.bin"));
    ASSERT_EQ(decoded.status, 0);
    std::stringstream committed;
    // Binary mode keeps line ends as they are, since the comparison is byte for byte.
    committed << std::ifstream(testing_support::TestDataDir() / "saves" / "fresh_record.json", std::ios::binary).rdbuf();
    EXPECT_EQ(decoded.out, committed.str());
}

TEST(ComponentListTest, TheGameListsEachComponentOnceWithTheFieldsSceneFilesSet) {
    // What the course translator checks field names against (tools/make-all writes it to assets/data).
    const testing_support::ProcessRun run = testing_support::RunProgram(STUNTLINE_BINARY, "--list-components");
    ASSERT_EQ(run.status, 0);
    // The output must be one JSON document and nothing else; a stray line of text would make the
    // parse throw.
    const Json listed = Json::parse(run.out);
    EXPECT_EQ(listed.at("format"), 1);
    std::map<std::string, std::vector<std::string>> fields;
    for (const Json& component : listed.at("components")) {
        const std::string type = component.at("type");
        // Checked before the assignment below, which would silently overwrite the first listing of
        // a repeated type.
        EXPECT_EQ(fields.count(type), 0u) << type << " listed twice";
        fields[type] = component.at("fields").get<std::vector<std::string>>();
    }
    // Uses `find` rather than `operator[]`, which would add an entry for an unknown type and
    // inflate the size checked at the end.
    const auto has = [&](const std::string& type, const std::string& field) {
        const auto found = fields.find(type);
        return found != fields.end() && std::find(found->second.begin(), found->second.end(), field) !=
                                            found->second.end();
    };
    EXPECT_TRUE(has("AddForce", "z"));
    EXPECT_TRUE(has("BoxCollider", "isTrigger"));
    EXPECT_TRUE(has("MeshRenderer", "color"));
    EXPECT_TRUE(has("GameManage", "JumpParticle"));
    // An unlisted type would also give false; the `z` check above shows that AddForce is listed,
    // so this one is about the field.
    EXPECT_FALSE(has("AddForce", "force"));
    // A lower bound, so adding a component does not break the test.
    EXPECT_GT(fields.size(), 50u);
}

} // namespace
