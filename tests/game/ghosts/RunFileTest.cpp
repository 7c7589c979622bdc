// Run files: what is written is read back exactly, and every kind of bad file is refused with a reason.

#include "game/ghosts/RunFile.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::DecodeRunFile;
using game::EncodeRunFile;
using game::RunRecord;

/// Three bodies over two seconds: a wheel spinning, a chassis climbing, a limb at the extremes of range.
RunRecord SampleRun(int level = 4) {
    RunRecord run;
    run.level = level;
    run.vehicle = 2;
    run.parts = {"Chassis", "FrontWheel", "Rider/Head"};
    for (int i = 0; i < 60; ++i) {
        game::RunFrame frame;
        // Steps of 333'333 ticks put the last sample, i = 59, at 19'666'647, still below the
        // finalClock of 19'999'999 set further down.
        frame.clock = std::int64_t{i} * 333'333;
        const float angle = 0.7f * static_cast<float>(i);
        frame.poses.push_back(game::QuantisePose(0.1f * i, 1.5f + 0.01f * i * i, 0.0f, 0, 0, 0, 1));
        // A turn about z by angle is the quaternion (0, 0, sin(angle / 2), cos(angle / 2)), which
        // has length 1 whatever the angle, so the wheel can go on turning past full circles.
        frame.poses.push_back(
            game::QuantisePose(0.1f * i + 0.8f, 1.0f, 0.0f, 0, 0, std::sin(angle / 2), std::cos(angle / 2)));
        // Built directly rather than through QuantisePose, to reach the ends of the 32-bit range.
        // From one sample to the next the first value jumps by 4'294'967'295, more than a signed
        // 32-bit difference can hold.
        frame.poses.push_back(i % 2 ? game::PartPose{INT32_MIN, INT32_MAX, -1, -2047, 2047, -2048}
                                    : game::PartPose{INT32_MAX, INT32_MIN, 1, 2047, -2047, 2047});
        run.frames.push_back(frame);
    }
    run.events = {{game::RunEvent::Kind::Checkpoint, 5'000'000}, {game::RunEvent::Kind::Flip, 12'000'000}};
    run.finalClock = 19'999'999;
    return run;
}

TEST(RunFile, WrittenRunReadsBackPoseForPose) {
    const RunRecord run = SampleRun();
    const game::RunFileRead read = DecodeRunFile(EncodeRunFile(run), 4);
    ASSERT_TRUE(read.run) << read.error;
    EXPECT_EQ(*read.run, run);
}

TEST(RunFile, AnEmptyRunReadsBack) {
    RunRecord run;
    run.level = 15;
    // No level is asked for here, so the file's own 15 stands. The run has no parts, frames or
    // events.
    const game::RunFileRead read = DecodeRunFile(EncodeRunFile(run));
    ASSERT_TRUE(read.run) << read.error;
    EXPECT_EQ(*read.run, run);
}

TEST(RunFile, QuantisedPosesComeBackWithinTwoMillimetresAndHalfADegree) {
    const struct {
        float position[3];
        float rotation[4];
    } cases[] = {
        {{12.3456f, -0.0004f, 0.0f}, {0.0f, 0.0f, 0.6f, -0.8f}},
        {{-300.0f, 45.5f, 0.25f}, {0.0f, 0.0f, -1.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.1f, -0.2f, 0.3f, 0.927362f}},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        const auto& p = c.position;
        const auto& q = c.rotation;
        float position[3], rotation[4];
        game::PoseValues(game::QuantisePose(p[0], p[1], p[2], q[0], q[1], q[2], q[3]), position, rotation);
        // The rotation comes back at unit length, so the input is divided by its own length before
        // comparing: the last case's w of 2 is checked as 2 / 2 = 1.
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(position[i], p[i], 0.002f) << i;
        }
        for (int i = 0; i < 4; ++i) {
            // Signs count too: w = -0.8 in the first case must not come back as part of the
            // opposite quaternion, although that is the same rotation.
            EXPECT_NEAR(rotation[i], q[i] / length, 5e-3f) << i;
        }
    }
    // A broken quaternion from a broken body becomes no rotation rather than NaN.
    float position[3], rotation[4];
    game::PoseValues(game::QuantisePose(0, 0, 0, NAN, 0, 0, 0), position, rotation);
    EXPECT_FLOAT_EQ(rotation[3], 1.0f);
}

// One way to spoil a good file. spoil takes the bytes by value, so each case changes its own copy,
// and reason need only be a part of the error text. An empty expectedLevel asks for no particular
// level.
struct Refusal {
    const char* what;
    std::string (*spoil)(std::string bytes);
    std::optional<int> expectedLevel;
    const char* reason;
};

const Refusal kRefusals[] = {
    {"empty", [](std::string) { return std::string(); }, {}, "truncated"},
    {"another file",
     [](std::string) { return std::string("{\"format\": 1, \"objects\": []}"); },
     {},
     "not a Stuntline"},
    {"cut in the header", [](std::string b) { return b.substr(0, 15); }, {}, "truncated"},
    {"cut in the body", [](std::string b) { return b.substr(0, b.size() - 9); }, {}, "truncated"},
    {"a byte flipped in the body",
     [](std::string b) {
         // XOR with a nonzero mask changes the byte whatever it held, so the case cannot hand over
         // an unspoilt file.
         b[b.size() / 2] ^= 0x10;
         return b;
     },
     {},
     "damaged"},
    {"bytes added at the end", [](std::string b) { return b + "xx"; }, {}, "damaged"},
    {"a newer format",
     [](std::string b) {
         b[8] = 2;
         return b;
     },
     {},
     "newer version"},
    {"another level", [](std::string b) { return b; }, 5, "for level 4, not level 5"},
    {"a level that does not exist",
     [](std::string b) {
         // One past 15, the level that AnEmptyRunReadsBack accepts.
         b[10] = 16;
         return b;
     },
     {},
     "level 16, which does not exist"},
    {"level zero",
     [](std::string b) {
         b[10] = 0;
         return b;
     },
     {},
     "does not exist"},
    {"a body size that lies",
     [](std::string b) {
         b[14] ^= 0x01;
         return b;
     },
     {},
     "damaged"},
};

TEST(RunFile, BadFilesAreRefusedWithTheReason) {
    const std::string good = EncodeRunFile(SampleRun());
    for (const Refusal& refusal : kRefusals) {
        const game::RunFileRead read = DecodeRunFile(refusal.spoil(good), refusal.expectedLevel);
        EXPECT_FALSE(read.run) << refusal.what;
        EXPECT_NE(read.error.find(refusal.reason), std::string::npos) << refusal.what << ": " << read.error;
    }
}

TEST(RunFile, EveryTruncationIsRefusedNeverMisread) {
    const std::string good = EncodeRunFile(SampleRun());
    // Starts at the empty file and stops one byte short of the whole, which would decode. With no
    // expected level given, a refusal cannot come from a level mismatch.
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_FALSE(DecodeRunFile(good.substr(0, size)).run) << size;
    }
}

} // namespace
