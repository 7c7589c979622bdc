// The bot's plan comes from the "ride" block of each course file: every committed course's block must read,
// and a broken one must say what is wrong rather than ride on a silently empty plan.

#include "CoursePlan.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Walks the folder that holds level 1's file, so a new course is covered without touching the
// test. The minimum of three keeps an almost empty folder from passing.
TEST(CoursePlanTest, EveryCourseFileHasARideBlockTheBotReads) {
    int courses = 0;
    for (const auto& file : fs::directory_iterator(levels::CourseFileOf(1).parent_path())) {
        SCOPED_TRACE(file.path().string());
        std::string error;
        levels::ReadPlan(file.path(), error);
        EXPECT_EQ(error, "");
        ++courses;
    }
    EXPECT_GE(courses, 3);
}

TEST(CoursePlanTest, ReadsFlipsAndZonesAndRefusesWhatItDoesNotKnow) {
    const testing_support::TempDir dir;
    const fs::path file = dir.path() / "course.json";
    // The stream is a temporary, so it is closed and flushed before ReadPlan opens the file. Each
    // call replaces the earlier text.
    const auto write = [&](const char* text) { std::ofstream(file) << text; };

    // The first flip leaves out both optional values and the second sets them, so defaults and
    // overrides are both exercised.
    write(R"({"ride": {"flips": [{"from": 10, "to": 20}, {"from": 30.5, "to": 40, "release": 250, "lateBy": 0.1}],
                       "coasts": [{"from": 1, "to": 2}], "brakes": [{"from": 3, "to": 4}], "idles": [],
                       "ship": [[646, 16], [700.5, 12.25]]}})");
    std::string error;
    const levels::BotPlan plan = levels::ReadPlan(file, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(plan.flips.size(), 2u);
    EXPECT_FLOAT_EQ(plan.flips[0].release, 260.0f) << "the default release angle";
    EXPECT_FLOAT_EQ(plan.flips[1].fromX, 30.5f);
    EXPECT_FLOAT_EQ(plan.flips[1].release, 250.0f);
    EXPECT_FLOAT_EQ(plan.flips[1].lateBy, 0.1f);
    ASSERT_EQ(plan.coasts.size(), 1u);
    EXPECT_FLOAT_EQ(plan.coasts[0].toX, 2.0f);
    ASSERT_EQ(plan.brakes.size(), 1u);
    EXPECT_TRUE(plan.idles.empty());
    ASSERT_EQ(plan.shipLine.size(), 2u);
    EXPECT_FLOAT_EQ(plan.shipLine[1].x, 700.5f);
    EXPECT_FLOAT_EQ(plan.shipLine[1].y, 12.25f);

    struct Case {
        const char* text;
        const char* says;
    };
    // Each row breaks at a different step: no ride block, an unknown key, a flip without "to", a
    // ship point with one number, and JSON that is cut off.
    const Case broken[] = {
        {R"({"level": 1})", "ride block unreadable"},
        {R"({"ride": {"jumps": []}})", "no zone kind \"jumps\""},
        {R"({"ride": {"flips": [{"from": 1}]}})", "ride block unreadable"},
        {R"({"ride": {"ship": [[646]]}})", "ride block unreadable"},
        {R"({"ride": )", "ride block unreadable"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.text);
        write(c.text);
        // A new string for each case, since ReadPlan leaves old text in place and an earlier
        // message could hide a missing one.
        std::string why;
        const levels::BotPlan none = levels::ReadPlan(file, why);
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_TRUE(none.flips.empty() && none.coasts.empty());
    }
    // A file that cannot be opened is caught before any parsing, hence its own message.
    std::string missing;
    levels::ReadPlan(dir.path() / "none.json", missing);
    EXPECT_NE(missing.find("cannot be read"), std::string::npos);
}

} // namespace
