/*
 * Checks how the engine fits its rendering cost to the machine: the multisample count, the default
 * quality level, the software rasteriser's thread count and the stored probe time. The level
 * follows from the renderer's name and the milliseconds a probe pass took, so most tests fill in a
 * MachineProfile by hand and need no GL context. The thread test changes a process-wide
 * environment variable and puts it back. The cache tests write to a temporary directory, where a
 * record counts only for the key it was stored under.
 */
#include "engine/render/MachineProfile.h"

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

#include <fstream>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

TEST(MachineProfileTest, SampleCountsStayAtOrBelowTheRequestAmongThoseOffered) {
    struct Case {
        int requested;
        int maxSamples;
        std::vector<int> offered;
        int expected;
    };
    // The last row traces the rule for unknown offers: 6 requested and 8 at most leave a limit of
    // 6, and the largest power of two within it is 4.
    const Case cases[] = {
        {2, 4, {4}, 0},           // a software rasteriser offering only 4: a 2x request does not become 4x
        {2, 8, {8, 4, 2}, 2},
        {4, 4, {4}, 4},
        {8, 4, {4}, 4},           // above what is offered: the largest offered
        {8, 8, {8, 4, 2}, 8},
        {0, 8, {8, 4, 2}, 0},
        {1, 8, {8, 4, 2}, 0},     // 1 sample is no multisampling
        {4, 0, {}, 0},            // none offered at all
        {8, 4, {}, 4},            // offers unknown: the largest power of two within both
        {2, 8, {}, 2},
        {6, 8, {}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseSampleCount(c.requested, c.maxSamples, c.offered), c.expected)
            << c.requested << " requested, " << c.maxSamples << " at most, " << c.offered.size() << " offered";
    }
}

TEST(MachineProfileTest, SoftwareRasterisersAreKnownByName) {
    EXPECT_TRUE(IsSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRasteriser("softpipe"));
    EXPECT_TRUE(IsSoftwareRasteriser("Google SwiftShader"));
    // This hardware driver's name mentions LLVM as well, so finding that word cannot be enough to
    // call a renderer software.
    EXPECT_FALSE(IsSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(IsSoftwareRasteriser(""));
}

TEST(MachineProfileTest, TheDefaultLevelFallsAsTheProbeSlows) {
    for (const char* renderer : {"AMD Radeon RX 6600 (radeonsi)", "llvmpipe (LLVM 15.0.6, 256 bits)"}) {
        SCOPED_TRACE(renderer);
        MachineProfile machine;
        machine.rendererName = renderer;
        // One above the highest level, so the first probe time passes whichever level it gets.
        int previous = QualitySettings::kLevelCount;
        // The times must stay in ascending order, since each level is compared with the one before
        // it.
        for (double ms : {0.05, 0.3, 0.5, 0.8, 1.5, 2.5, 4.0, 8.0, 40.0}) {
            machine.probePassMs = ms;
            const int level = ChooseDefaultQuality(machine);
            EXPECT_GE(level, 0);
            EXPECT_LE(level, previous) << ms << " ms a pass";
            previous = level;
        }
        EXPECT_EQ(previous, 0) << "a machine that cannot draw a frame in time gets the cheapest level";
    }
    MachineProfile gpu;
    gpu.rendererName = "AMD Radeon RX 6600 (radeonsi)";
    gpu.probePassMs = 0.05;
    EXPECT_EQ(ChooseDefaultQuality(gpu), QualitySettings::kLevelCount - 1) << "a fast GPU gets the top level";
}

TEST(MachineProfileTest, ASoftwareRasteriserKeepsShadowsAndLightingButNoFullScreenEffects) {
    MachineProfile machine;
    machine.rendererName = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // The slow end is the same machine's probe while other programs keep every core busy.
    for (double ms : {0.3, 1.0, 2.0, 2.5, 4.0, 7.0, 10.0}) {
        machine.probePassMs = ms;
        // The checks look at the preset's settings and not at the level's number, so a change to
        // either the thresholds or the presets can break them.
        const RenderPipelineSettings s = QualitySettings::Preset(ChooseDefaultQuality(machine));
        EXPECT_GT(s.shadowResolution, 0) << ms << " ms a pass";
        EXPECT_GT(s.maxPointLights, 0);
        EXPECT_FALSE(s.supportsHDR);
        EXPECT_EQ(s.msaaSampleCount, 0);
        EXPECT_EQ(s.bloomIterations, 0);
    }
}

TEST(MachineProfileTest, WithoutAProbeAGpuGetsTheTopLevelAndASoftwareRasteriserACheapOne) {
    // probePassMs is left at its default, which stands for no measurement; the name alone then
    // decides.
    MachineProfile gpu;
    gpu.rendererName = "Mali-G78";
    EXPECT_EQ(ChooseDefaultQuality(gpu), QualitySettings::kLevelCount - 1);
    MachineProfile software;
    software.rendererName = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const int level = ChooseDefaultQuality(software);
    EXPECT_LT(level, 4);
    EXPECT_GT(QualitySettings::Preset(level).shadowResolution, 0) << "it still has shadows";
}

// The shares round down and are held within limits. 20 cores give 20 / 5 = 4 and 20 / 3 = 6; 9
// cores give 9 / 5 = 1, raised to 2, and 9 / 3 = 3; 64 cores stop at 4 and 8. With two cores or
// more the least is 2, while 0 or 1 core gives a single thread.
TEST(MachineProfileTest, ASoftwareRasteriserRunsOnAFifthOfTheCoresAtTheCheapLevelsAndAThirdAbove) {
    // cores, threads at a cheap level, threads above
    const int cases[][3] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2},  {9, 2, 3},
                            {10, 2, 3}, {15, 3, 5}, {20, 4, 6}, {24, 4, 8}, {64, 4, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(SoftwareRasteriserThreads(c[0], true), c[1]) << c[0] << " cores, a cheap level";
        EXPECT_EQ(SoftwareRasteriserThreads(c[0], false), c[2]) << c[0] << " cores, a level above";
    }
}

TEST(MachineProfileTest, TheRasteriserThreadsTheEnvironmentAsksForWin) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "3", 1);
    LimitSoftwareRasteriserThreads(true);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    unsetenv("LP_NUM_THREADS");
    LimitSoftwareRasteriserThreads(false);
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    // The count depends on the machine running the test, so only the range is checked: 8 is the
    // highest count in the table above.
    const int threads = std::atoi(std::getenv("LP_NUM_THREADS"));
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 8);
    // A variable that was unset must be unset again, not left behind as an empty one, so that
    // later tests see the environment as it was.
    if (before) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

TEST(MachineProfileTest, AKeptProbeIsReadBackOnlyForTheSameRendererAndSize) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "machine_probe.json";
    const std::string key = ProbeCacheKey("llvmpipe (LLVM 15.0.6, 256 bits)", 1280, 720);
    EXPECT_FALSE(ReadProbeCache(file, key)) << "nothing kept yet";
    ASSERT_TRUE(WriteProbeCache(file, key, 3.25));
    // 3.25 has an exact binary form, so it can be compared for equality after its trip through the
    // file.
    EXPECT_EQ(ReadProbeCache(file, key), 3.25);
    // Another driver version or another size makes another key, as a time measured under one says
    // little about the other.
    EXPECT_FALSE(ReadProbeCache(file, ProbeCacheKey("llvmpipe (LLVM 16.0.6, 256 bits)", 1280, 720)));
    EXPECT_FALSE(ReadProbeCache(file, ProbeCacheKey("llvmpipe (LLVM 15.0.6, 256 bits)", 1920, 1080)));
    // No partial file may remain beside the finished record.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "machine_probe.json.partial"));
}

TEST(MachineProfileTest, ADamagedProbeRecordIsLoggedAndMeasuredAgain) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "machine_probe.json";
    const std::string key = ProbeCacheKey("llvmpipe", 1280, 720);
    // Besides broken JSON, the records cover a top level that is no object, another format number,
    // fields of the wrong type, and times that are negative, zero or absurdly large.
    const char* damaged[] = {
        "",
        "{\"format\": 1, \"renderer\": \"llvmpipe at 1280x720\", \"probePassMs\": 3.",
        "[1, 2, 3]",
        "{\"format\": 7, \"renderer\": \"llvmpipe at 1280x720\", \"probePassMs\": 3.0}",
        "{\"format\": 1, \"renderer\": 12, \"probePassMs\": 3.0}",
        "{\"format\": 1, \"renderer\": \"llvmpipe at 1280x720\", \"probePassMs\": \"fast\"}",
        "{\"format\": 1, \"renderer\": \"llvmpipe at 1280x720\", \"probePassMs\": -2.0}",
        "{\"format\": 1, \"renderer\": \"llvmpipe at 1280x720\", \"probePassMs\": 0}",
        "{\"format\": 1, \"renderer\": \"llvmpipe at 1280x720\", \"probePassMs\": 1e300}",
    };
    for (const char* text : damaged) {
        // Truncating drops the previous record, and the temporary stream closes at the end of the
        // statement, so the read below sees the whole text.
        std::ofstream(file, std::ios::trunc) << text;
        // A new capture for each record, so a warning about an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(ReadProbeCache(file, key)) << text;
        EXPECT_TRUE(log.Contains("measured again", LogLevel::Warning)) << text;
    }
    // A new verdict replaces the damaged one.
    ASSERT_TRUE(WriteProbeCache(file, key, 2.5));
    EXPECT_EQ(ReadProbeCache(file, key), 2.5);
}

}
}
