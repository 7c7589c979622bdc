/*
 * Checks that a save record and its JSON text convert into each other exactly, and that the reader
 * is lenient about layout but strict about types. Writing is compared with whole expected texts,
 * while reading is judged through the result's data, error, notes and repairs. Many cases start
 * from text the writer made and then edit it, so they also rely on the writer's compact form and
 * member order.
 */
#include "game/state/SaveDataJson.h"

#include "ReferenceSaveFile.h"

#include <gtest/gtest.h>
#include <limits>

using game::Level;
using game::ReadSaveDataJson;
using game::SaveData;
using game::TimeSpan;
using game::WriteSaveDataJson;

namespace {

// One level object with its members in the order the writer uses and no blanks, since the caller
// compares whole strings.
std::string FreshLevelJson(bool unlocked, int playerNeed) {
    return std::string("{\"completed\":false,\"unlocked\":") + (unlocked ? "true" : "false") +
           ",\"Time\":\"00:00:00\",\"Stars\":0,\"Flip\":0,\"MainBike\":false,\"Vespa\":false,\"GhostRider\":"
           "false,"
           "\"BatMan\":false,\"PlayerNeed\":" +
           std::to_string(playerNeed) + "}";
}

TEST(SaveDataJsonTest, FreshRecordIsTheCompactTextOfTheFormat) {
    // The PlayerNeed of each level in the fresh table, by index from 0. Only level 0 starts
    // unlocked, which the loop below passes as i == 0.
    const int kNeed[] = {0, 0, 4, 4, 4, 1, 4, 4, 1, 2, 4, 4, 2, 3, 3};
    std::string expected = "{\"CurrentLevel\":1,\"TotalStars\":0,\"TotalHeart\":0,\"isBatmanUnlock\":false,"
                           "\"isGhostRiderUnlock\":false,"
                           "\"isVespaUnLock\":false,\"isTutorialComplete\":false,\"levels\":[";
    for (int i = 0; i < 15; ++i) {
        expected += (i ? "," : "") + FreshLevelJson(i == 0, kNeed[i]);
    }
    expected += "]}";
    EXPECT_EQ(WriteSaveDataJson(SaveData{}), expected);
}

TEST(SaveDataJsonTest, WrittenTextMatchesTheHandWrittenFixture) {
    EXPECT_EQ(WriteSaveDataJson(state_test::ReferenceRecord()),
              state_test::ReadFileText(state_test::SavesFixture("reference.json")));
}

TEST(SaveDataJsonTest, RecordReadsBackEqualIncludingExtremeValues) {
    using namespace std::chrono_literals;
    SaveData data;
    data.CurrentLevel = std::numeric_limits<std::int32_t>::min();
    data.TotalStars = std::numeric_limits<std::int32_t>::max();
    data.TotalHeart = std::numeric_limits<std::int32_t>::max();
    data.isBatmanUnlock = true;
    data.levels[0] = Level(true, true, 65250ms, 1350, 3, true, true, true, true, 4);
    // A single unit of TimeSpan, the smallest time above zero; it is lost if the text form rounds.
    data.levels[5].Time = TimeSpan{1};
    data.levels[9].Time = std::chrono::days(2) + 3h + 500ms;
    // The largest 64-bit time and 32-bit star count together, to catch overflow in either
    // direction of the conversion.
    data.levels[14] = Level(false, true, TimeSpan{std::numeric_limits<std::int64_t>::max()},
                            std::numeric_limits<std::int32_t>::max(), 99, false, false, true, false, 3);
    auto read = ReadSaveDataJson(WriteSaveDataJson(data));
    ASSERT_TRUE(read.data.has_value()) << read.error;
    EXPECT_EQ(*read.data, data);
    EXPECT_TRUE(read.notes.empty());
    EXPECT_TRUE(read.repairs.empty());
}

TEST(SaveDataJsonTest, MembersReadByNameInAnyOrder) {
    // The members stand in the reverse of the written order, both in the record and in the level.
    // The array has one entry, so the other fourteen levels must come from the default table.
    auto read = ReadSaveDataJson(
        R"({"levels":[{"PlayerNeed":2,"BatMan":true,"GhostRider":false,"Vespa":false,"MainBike":false,"Flip":1,)"
        R"("Stars":7,"Time":"00:00:01.5000000","unlocked":true,"completed":true}],)"
        R"("isBatmanUnlock":true,"isGhostRiderUnlock":false,"isVespaUnLock":true,"isTutorialComplete":true,)"
        R"("TotalHeart":4,"TotalStars":9,"CurrentLevel":3})");
    ASSERT_TRUE(read.data.has_value()) << read.error;
    SaveData expected;
    expected.CurrentLevel = 3;
    expected.TotalStars = 9;
    expected.TotalHeart = 4;
    expected.isBatmanUnlock = true;
    expected.isVespaUnLock = true;
    expected.isTutorialComplete = true;
    expected.levels[0] =
        Level(true, true, std::chrono::milliseconds(1500), 7, 1, false, false, false, true, 2);
    EXPECT_EQ(*read.data, expected);
}

TEST(SaveDataJsonTest, UnknownMembersAreIgnoredAndNoted) {
    std::string text = WriteSaveDataJson(state_test::ReferenceRecord());
    // Position 1 is just after the opening brace, so the new member comes first in the record.
    text.insert(1, R"("Extra":{"deep":[1,2,{"x":null}]},)");
    // The searched text is 11 characters long, so the insertion lands just inside the first level
    // object.
    text.insert(text.find("\"levels\":[{") + 11, R"("Best":"00:00:01","Stars2":5,)");
    auto read = ReadSaveDataJson(text);
    ASSERT_TRUE(read.data.has_value()) << read.error;
    EXPECT_EQ(*read.data, state_test::ReferenceRecord());
    // One note each for Extra, Best and Stars2. The members nested inside Extra add none, because
    // the unknown value is passed over as a whole.
    ASSERT_EQ(read.notes.size(), 3u);
    EXPECT_NE(read.notes[0].find("\"Extra\""), std::string::npos);
    EXPECT_NE(read.notes[1].find("levels[0].Best"), std::string::npos);
}

TEST(SaveDataJsonTest, MissingMembersKeepTheFreshRecordsValues) {
    // The whole record missing: the fresh record, level table included.
    auto empty = ReadSaveDataJson("{}");
    ASSERT_TRUE(empty.data.has_value());
    EXPECT_EQ(*empty.data, SaveData{});

    // Inside a level object a missing member is false or zero, not the default table's value.
    auto level = ReadSaveDataJson(R"({"TotalStars":5,"levels":[{},{"Stars":3}]})");
    ASSERT_TRUE(level.data.has_value()) << level.error;
    SaveData expected;
    expected.TotalStars = 5;
    // An empty object still replaces the table's entry, so the first level loses its unlocked
    // state. Levels past the end of the array keep their defaults.
    expected.levels[0] = Level{};
    expected.levels[1] = Level{};
    expected.levels[1].Stars = 3;
    EXPECT_EQ(*level.data, expected);
}

TEST(SaveDataJsonTest, LevelWithoutPlayerNeedReadsZero) {
    std::string text = WriteSaveDataJson(SaveData{});
    // Level 3 needs vehicle 4 in the fresh table; drop its member.
    std::size_t third = 0;
    for (int i = 0; i < 3; ++i) {
        // Searching from third + 1 steps past the previous match, so three rounds end at the third
        // level object, index 2.
        third = text.find("{\"completed\"", third + 1);
    }
    std::size_t member = text.find(",\"PlayerNeed\":4", third);
    // The leading comma goes with the member, which keeps the object valid JSON. The check on
    // levels[3] below shows that only one level was changed.
    text.erase(member, std::string(",\"PlayerNeed\":4").size());
    auto read = ReadSaveDataJson(text);
    ASSERT_TRUE(read.data.has_value()) << read.error;
    EXPECT_EQ(read.data->levels[2].PlayerNeed, 0);
    EXPECT_EQ(read.data->levels[3].PlayerNeed, 4);
}

TEST(SaveDataJsonTest, LevelTableKeepsFifteenEntries) {
    std::string sixteen = R"({"levels":[)";
    for (int i = 0; i < 16; ++i) {
        // Each entry's Stars equals its index, 0 to 15, so index 14 must hold 14 and the sixteenth
        // entry is dropped without an error.
        sixteen += (i ? "," : "") + std::string(R"({"Stars":)") + std::to_string(i) + "}";
    }
    sixteen += "]}";
    auto read = ReadSaveDataJson(sixteen);
    ASSERT_TRUE(read.data.has_value()) << read.error;
    ASSERT_EQ(read.data->levels.size(), 15u);
    EXPECT_EQ(read.data->levels[14].Stars, 14);

    // An empty array is accepted and replaces nothing, unlike an array of empty objects.
    auto shortTable = ReadSaveDataJson(R"({"levels":[]})");
    ASSERT_TRUE(shortTable.data.has_value());
    EXPECT_EQ(shortTable.data->levels, SaveData::DefaultLevels());
}

TEST(SaveDataJsonTest, ByteOrderMarkBeforeTheJsonIsSkipped) {
    std::string text = "\xEF\xBB\xBF" + WriteSaveDataJson(state_test::ReferenceRecord());
    auto read = ReadSaveDataJson(text);
    ASSERT_TRUE(read.data.has_value()) << read.error;
    EXPECT_EQ(*read.data, state_test::ReferenceRecord());
}

TEST(SaveDataJsonTest, TextsThatDoNotMapGiveNoRecord) {
    struct Case {
        const char* what;
        std::string text;
    };
    // No value is converted to fit: text, fractions, null and booleans are refused where an int
    // belongs. 2147483648 and -2147483649 lie one step outside the 32-bit range, and
    // 18446744073709551616 is 2^64, past 64-bit integers too. The bad UTF-8 sits in a member the
    // record does not have, so ignoring unknown members must not skip the encoding check.
    const Case kCases[] = {
        {"empty", ""},
        {"cut short", R"({"TotalStars":5,"levels":[)"},
        {"not JSON", "TotalStars=5"},
        {"an array", "[1,2]"},
        {"a number", "3"},
        {"int as text", R"({"TotalStars":"5"})"},
        {"int with a fraction", R"({"TotalStars":1.5})"},
        {"int past 32 bits", R"({"TotalStars":2147483648})"},
        {"int below 32 bits", R"({"TotalHeart":-2147483649})"},
        {"huge int", R"({"TotalHeart":18446744073709551616})"},
        {"null int", R"({"TotalHeart":null})"},
        {"bool as int", R"({"isVespaUnLock":1})"},
        {"levels an object", R"({"levels":{}})"},
        {"level a number", R"({"levels":[3]})"},
        {"Time a number", R"({"levels":[{"Time":5}]})"},
        {"Time not a span", R"({"levels":[{"Time":"1:00"}]})"},
        {"PlayerNeed as bool", R"({"levels":[{"PlayerNeed":true}]})"},
        {"bad UTF-8 in a string", "{\"x\":\"\xC3\x28\"}"},
        {"overlong UTF-8", "{\"x\":\"\xC0\xAF\"}"},
        {"UTF-8 surrogate", "{\"x\":\"\xED\xA0\x80\"}"},
        {"UTF-8 cut short", "{\"x\":\"\xE2\x82\"}"},
        {"Latin-1 byte", "{\"x\":\"caf\xE9\"}"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto read = ReadSaveDataJson(c.text);
        EXPECT_FALSE(read.data.has_value());
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(SaveDataJsonTest, Utf8CheckTakesEveryValidLength) {
    // Characters of one to four bytes, ending with U+10FFFF, the highest code point.
    EXPECT_TRUE(game::IsValidUtf8("plain \xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xF4\x8F\xBF\xBF"));
    // These bytes would be U+110000, one past the highest code point. Below, FF never occurs in
    // UTF-8 and 80 is a continuation byte with no lead.
    EXPECT_FALSE(game::IsValidUtf8("\xF4\x90\x80\x80"));
    EXPECT_FALSE(game::IsValidUtf8("\xFF"));
    EXPECT_FALSE(game::IsValidUtf8("\x80"));
}

} // namespace
