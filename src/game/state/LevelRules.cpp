/*
 * Supplies the table of per-level rules, either compiled in or read from a JSON file.
 * ReadLevelRules parses the file, has ReadRule check each entry and stores it at slot level - 1;
 * an exception anywhere on that path ends in the built-in table, so a file counts whole or not at
 * all. Reading changes nothing by itself: the caller hands the table to UseLevelRules, which
 * overwrites the one that CurrentLevelRules exposes. SaveData::DefaultLevels takes required
 * vehicles from there, so records built earlier keep the older ones.
 */
#include "game/state/LevelRules.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace game {

namespace {

using Json = nlohmann::json;

// Vehicles are 0-3, so 4 is the first number that none of them has. SaveData::kAnyVehicle and
// LevelRule's default hold the same 4 and must change with it.
constexpr int kAnyVehicle = 4;
constexpr int kVehicleCount = 4;
constexpr const char* kDefaultMusic = "music/level_loop.ogg";

// Built on the first call, so the table is ready even for a caller that runs during static
// initialisation.
LevelRuleTable& Current() {
    static LevelRuleTable rules = BuiltInLevelRules();
    return rules;
}

void Check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

LevelRule ReadRule(const Json& entry) {
    LevelRule rule;
    Check(entry.is_object(), "a level entry is not an object");
    rule.level = entry.at("level").get<int>();
    const std::string where = "level " + std::to_string(rule.level) + ": ";
    rule.name = entry.at("name").get<std::string>();
    rule.theme = entry.value("theme", std::string());
    const double seconds = entry.at("timeLimitSeconds").get<double>();
    // Tested before the cast, so a huge number never reaches duration_cast. Both ends are
    // excluded: 0 and 86400 are refused, 86399.5 passes.
    Check(seconds > 0.0 && seconds < 24.0 * 3600.0, where + "timeLimitSeconds is not a time");
    rule.timeLimit = std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds));
    rule.minFlips = entry.at("minFlips").get<std::int32_t>();
    Check(rule.minFlips >= 0, where + "minFlips is negative");
    const Json& vehicle = entry.at("requiredVehicle");
    rule.requiredVehicle = vehicle.is_null() ? kAnyVehicle : vehicle.get<std::int32_t>();
    // In the file only null means any vehicle; a written 4 is refused, because the range stops at
    // 3.
    Check(vehicle.is_null() || (rule.requiredVehicle >= 0 && rule.requiredVehicle < kVehicleCount),
          where + "requiredVehicle is neither null nor 0-3");
    rule.music = entry.value("music", std::string(kDefaultMusic));
    return rule;
}

} // namespace

LevelRuleTable BuiltInLevelRules() {
    struct Row {
        const char* name;
        const char* theme;
        int seconds;
        std::int32_t flips;
        std::int32_t vehicle;
    };
    // Position decides the level number: JUNGLE RUINS at index 10 becomes level 11. A dropped row
    // would still compile and leave a null name.
    constexpr std::array<Row, kRuleLevelCount> kRows{{
        {"GREEN VALLEY", "valley", 40, 1, 0},
        {"CANYON DASH", "desert", 30, 0, 0},
        {"ALPINE RIDGE", "alpine", 40, 1, kAnyVehicle},
        {"AUTUMN FOREST", "forest", 45, 2, kAnyVehicle},
        {"SUNSET COAST", "coast", 40, 2, kAnyVehicle},
        {"OLD TOWN", "town", 50, 4, 1},
        {"FROZEN PASS", "pass", 50, 2, kAnyVehicle},
        {"NIGHT DUNES", "dunes", 40, 0, kAnyVehicle},
        {"VOLCANO", "volcano", 40, 1, 1},
        {"IRON QUARRY", "quarry", 60, 0, 2},
        {"JUNGLE RUINS", "jungle", 35, 4, kAnyVehicle},
        {"NEON CITY", "neon", 70, 0, kAnyVehicle},
        {"GLACIER CAVES", "glacier", 60, 1, 2},
        {"STEEL WORKS", "steelworks", 60, 1, 3},
        {"LAUNCH SITE", "launch", 240, 5, 3},
    }};
    LevelRuleTable rules;
    for (std::size_t i = 0; i < kRuleLevelCount; ++i) {
        const Row& row = kRows[i];
        rules[i] = {static_cast<int>(i) + 1, row.name, row.theme, std::chrono::seconds(row.seconds), row.flips,
                    row.vehicle, kDefaultMusic};
    }
    return rules;
}

LevelRuleTable ReadLevelRules(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warning("level rules: " + file.string() + " cannot be read; using the built-in rules");
        return BuiltInLevelRules();
    }
    try {
        const Json data = Json::parse(in);
        Check(data.value("format", 0) == 1, "not format 1");
        const Json& levels = data.at("levels");
        Check(levels.is_array() && levels.size() == kRuleLevelCount, "\"levels\" does not hold 15 entries");
        LevelRuleTable rules;
        std::array<bool, kRuleLevelCount> seen{};
        for (const Json& entry : levels) {
            const LevelRule rule = ReadRule(entry);
            // Must come before the index is formed: level 0 would wrap to a huge unsigned number.
            Check(rule.level >= 1 && rule.level <= static_cast<int>(kRuleLevelCount),
                  "level " + std::to_string(rule.level) + " is outside 1-15");
            const auto index = static_cast<std::size_t>(rule.level - 1);
            // Fifteen entries, all within 1-15 and none repeated, leave no slot unfilled, so a
            // missing level needs no test of its own.
            Check(!seen[index], "level " + std::to_string(rule.level) + " is given twice");
            seen[index] = true;
            rules[index] = rule;
        }
        return rules;
    } catch (const std::exception& e) {
        engine::Log::Warning("level rules: " + file.string() + " is damaged (" + e.what() +
                             "); using the built-in rules");
        return BuiltInLevelRules();
    }
}

const LevelRuleTable& CurrentLevelRules() { return Current(); }

void UseLevelRules(const LevelRuleTable& rules) { Current() = rules; }

} // namespace game
