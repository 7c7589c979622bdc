/*
 * Turns the "ride" block of a course's JSON file into the plan the bot rides by. PlanFor builds
 * the path from the level number and hands it to ReadPlan, which reports a fault through a string
 * instead of throwing. PlanFor then prints that fault and carries on, so a bad course file does
 * not stop the ride from starting.
 */
#include "CoursePlan.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace levels {

namespace {

using Json = nlohmann::json;

/// The plain zone lists of a ride block; a new kind of zone is a member of BotPlan and a row here.
struct ZoneList {
    const char* key;
    // A pointer to member names the list without needing a plan, which lets the table be
    // constexpr; ReadPlan applies it to the plan it is filling.
    std::vector<BotPlan::Zone> BotPlan::*zones;
};
constexpr ZoneList kZoneLists[] = {
    {"coasts", &BotPlan::coasts},
    {"brakes", &BotPlan::brakes},
    {"idles", &BotPlan::idles},
};

// A missing or non-numeric bound throws a Json::exception, which ReadPlan catches.
BotPlan::Zone ReadZone(const Json& entry) {
    return {entry.at("from").get<float>(), entry.at("to").get<float>()};
}

} // namespace

std::filesystem::path CourseFileOf(int level) {
    char name[32];
    // Pads to two digits: level 8 gives level08.json, level 11 gives level11.json.
    std::snprintf(name, sizeof name, "level%02d.json", level);
    return std::filesystem::path(STUNTLINE_CONTENT_DIR) / "courses" / name;
}

// `error` is written only on failure and never cleared, so callers pass in an empty string.
BotPlan ReadPlan(const std::filesystem::path& courseFile, std::string& error) {
    std::ifstream in(courseFile);
    if (!in) {
        error = courseFile.string() + ": cannot be read";
        return {};
    }
    BotPlan plan;
    try {
        const Json course = Json::parse(in);
        const Json& ride = course.at("ride");
        for (const auto& [key, value] : ride.items()) {
            if (key == "flips") {
                for (const Json& entry : value) {
                    BotPlan::Flip flip;
                    // Fills only the from/to part, leaving the flip's own defaults in place for
                    // the two optional values below.
                    static_cast<BotPlan::Zone&>(flip) = ReadZone(entry);
                    flip.release = entry.value("release", flip.release);
                    flip.lateBy = entry.value("lateBy", flip.lateBy);
                    plan.flips.push_back(flip);
                }
                continue;
            }
            if (key == "ship") {
                for (const Json& point : value) {
                    plan.shipLine.push_back({point.at(0).get<float>(), point.at(1).get<float>()});
                }
                continue;
            }
            bool known = false;
            for (const ZoneList& list : kZoneLists) {
                if (key == list.key) {
                    known = true;
                    for (const Json& entry : value) {
                        (plan.*list.zones).push_back(ReadZone(entry));
                    }
                }
            }
            // "what" is accepted and skipped. Any other unknown key rejects the whole plan,
            // including zones already read, so a misspelt kind cannot go unnoticed.
            if (!known && key != "what") {
                error = courseFile.string() + ": the ride block has no zone kind \"" + key + "\"";
                return {};
            }
        }
    } catch (const Json::exception& e) {
        error = courseFile.string() + ": ride block unreadable (" + e.what() + ")";
        return {};
    }
    return plan;
}

BotPlan PlanFor(int level) {
    std::string error;
    BotPlan plan = ReadPlan(CourseFileOf(level), error);
    if (!error.empty()) {
        std::cerr << "riding bot: " << error << "; riding without a plan\n";
    }
    return plan;
}

} // namespace levels
