/*
 * Checks the limit on a recording's length from both sides: Parse refuses more than kMaxSteps
 * steps and accepts exactly that many.
 */
#include "app/InputRecording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Header() {
    return "stuntline-recording 1\nscene 2\nvehicle 1\n";
}

TEST(InputRecordingTest, ARecordingLongerThanAnyLevelIsRefusedWithAClearError) {
    std::string huge = Header();
    // Each line holds its keys for 4320000 steps, so 200 of them ask for 864 million.
    for (int i = 0; i < 200; ++i) {
        huge += "4320000 A\n";
    }
    std::string error;
    EXPECT_FALSE(app::InputRecording::Parse(huge, error));
    EXPECT_NE(error.find("longer than any level can last"), std::string::npos) << error;

    // Many short lines add up the same way.
    std::string many = Header();
    // The loop includes kMaxSteps itself, which makes the total one step too long.
    for (std::size_t i = 0; i <= app::InputRecording::kMaxSteps; ++i) {
        many += "1 A\n";
    }
    EXPECT_FALSE(app::InputRecording::Parse(many, error));

    const std::string longest = Header() + std::to_string(app::InputRecording::kMaxSteps) + " AL\n";
    auto recording = app::InputRecording::Parse(longest, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->steps.size(), app::InputRecording::kMaxSteps);
    EXPECT_EQ(recording->scene, 2);
}

}
