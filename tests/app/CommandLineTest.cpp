/*
 * Checks the command line parser through its result: an empty error with the options filled in for
 * a good line, and a non-empty error for one it cannot read.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ReadsEveryFlag) {
    const auto parsed = app::ParseCommandLine({"--headless", "--data-dir", "/tmp/p", "--scene", "3", "--frames", "120",
                                               "--screenshot", "a.png", "--play-recording", "r.rec"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/p");
    EXPECT_EQ(parsed.options.scene, 3);
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.screenshot, std::filesystem::path("a.png"));
    EXPECT_EQ(parsed.options.recording, std::filesystem::path("r.rec"));
    EXPECT_EQ(app::ParseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
}

// Once savetool is read, even --headless belongs to the tool and is not taken as the game's own
// flag.
TEST(CommandLineTest, TheSaveToolTakesTheRestOfTheLine) {
    const auto parsed = app::ParseCommandLine({"savetool", "check", "--headless"});
    ASSERT_TRUE(parsed.options.saveTool.has_value());
    EXPECT_EQ(*parsed.options.saveTool, (std::vector<std::string>{"check", "--headless"}));
}

TEST(CommandLineTest, RefusesWhatItCannotRead) {
    const char* bad[][2] = {{"--scene", "x"}, {"--scene", "-1"}, {"--frames", "1.5"}, {"--seconds", "soon"},
                          {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "-nan"}, {"--bogus", ""}};
    for (const auto& args : bad) {
        std::vector<std::string> line{args[0]};
        // An empty second entry means the flag stands alone, so --bogus is passed without a value.
        if (*args[1]) {
            line.emplace_back(args[1]);
        }
        EXPECT_NE(app::ParseCommandLine(line).error, "") << args[0] << " " << args[1];
    }
    // A flag that needs a value is refused when the line ends right after it.
    EXPECT_NE(app::ParseCommandLine({"--data-dir"}).error, "");
}

}
