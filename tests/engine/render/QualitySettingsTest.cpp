/*
 * Checks the eight quality levels and the rules for choosing which settings are in force. A
 * QualitySettings object holds one changeable settings object per level, and current() gives the
 * one for the chosen level unless an override object is set. Preset() supplies the built-in
 * values, unaffected by writes to those objects. StartLevel() combines a stored level with the
 * machine's default, and its treatment of bad values differs from that of SetQualityLevel().
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(QualitySettingsTest, EightNamedLevelsGetCheaperTowardsZero) {
    QualitySettings quality;
    const char* names[] = {"VeryLow", "Low", "Medium", "High", "VeryHigh", "Ultra", "UltraHigh", "Extream"};
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const RenderPipelineSettings& s = quality.levelSettings(level);
        EXPECT_EQ(s.name, names[level]);
        EXPECT_EQ(quality.name(level), names[level]);
        // HDR from High up, as the game's start-up step switches it.
        EXPECT_EQ(s.supportsHDR, level >= 3);
        // Each level is compared with the one beneath it, so level 0 has no partner. Equal values
        // are allowed; a step in the wrong direction is not.
        if (level > 0) {
            const RenderPipelineSettings& below = quality.levelSettings(level - 1);
            EXPECT_GE(s.renderScale, below.renderScale);
            EXPECT_GE(s.shadowResolution, below.shadowResolution);
            EXPECT_GE(s.particleScale, below.particleScale);
            EXPECT_GE(s.msaaSampleCount, below.msaaSampleCount);
            EXPECT_GE(s.shadowDistance, below.shadowDistance);
            EXPECT_GE(s.maxPointLights, below.maxPointLights);
            EXPECT_GE(s.bloomIterations, below.bloomIterations);
            // This one runs the other way: a smaller permitted error means finer shapes, so it
            // must not grow with the level.
            EXPECT_LE(s.lodErrorPixels, below.lodErrorPixels);
            // Going up, vertex lighting may be switched off but not on again. The two checks after
            // it say the opposite for soft shadows and mip blending: once on, they stay on.
            EXPECT_TRUE(below.vertexLighting || !s.vertexLighting) << "per-pixel light stops below";
            EXPECT_TRUE(s.softShadows || !below.softShadows);
            EXPECT_TRUE(s.blendMipLevels || !below.blendMipLevels);
        }
    }
    EXPECT_EQ(quality.levelSettings(0).shadowResolution, 0);
    EXPECT_EQ(quality.levelSettings(0).msaaSampleCount, 0);
    EXPECT_LT(quality.levelSettings(0).particleScale, quality.levelSettings(7).particleScale);
    // The top level is the richest: per-pixel light, soft shadows, round shapes closest to round.
    EXPECT_FALSE(quality.levelSettings(7).vertexLighting);
    EXPECT_TRUE(quality.levelSettings(7).blendMipLevels);
    EXPECT_TRUE(quality.levelSettings(7).softShadows);
    EXPECT_GT(quality.levelSettings(0).lodErrorPixels, quality.levelSettings(7).lodErrorPixels);
}

TEST(QualitySettingsTest, LevelChangesPickTheLevelsOwnSettingsObject) {
    QualitySettings quality;
    EXPECT_EQ(quality.level(), 7);
    quality.SetQualityLevel(2);
    // Comparing addresses shows that current() refers to the level's own object and not to a copy,
    // so writes to either are seen through both.
    EXPECT_EQ(&quality.current(), &quality.levelSettings(2));
    // Levels outside 0 to 7 are clamped to the nearest end: -3 gives 0, and 42 gives 7.
    quality.SetQualityLevel(-3);
    EXPECT_EQ(quality.level(), 0);
    quality.SetQualityLevel(42, false);
    EXPECT_EQ(quality.level(), 7);
}

TEST(QualitySettingsTest, WrittenSettingsPersistAcrossLevelChanges) {
    QualitySettings quality;
    // What the anti-aliasing and HDR handlers do: write into all eight objects.
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        quality.levelSettings(level).msaaSampleCount = 0;
        // The limit of 5 lies between the two levels tried below, so level 6 must report HDR and
        // level 4 must not, although HDR is preset from level 3 up.
        quality.levelSettings(level).supportsHDR = level >= 5;
    }
    quality.SetQualityLevel(6);
    EXPECT_EQ(quality.current().msaaSampleCount, 0);
    EXPECT_TRUE(quality.current().supportsHDR);
    quality.SetQualityLevel(4);
    EXPECT_FALSE(quality.current().supportsHDR);
    // Level 4's object now holds 0 samples, but the preset still gives 2.
    EXPECT_EQ(QualitySettings::Preset(4).msaaSampleCount, 2);
}

TEST(QualitySettingsTest, AStoredLevelWinsOverTheMachinesDefault) {
    struct Case {
        std::optional<int> stored;
        int defaultLevel;
        int expected;
    };
    // A stored value out of range gives the top level on either side, so -1 becomes 7, unlike
    // SetQualityLevel, which turns negative numbers into 0. A stored 0 is a real choice and must
    // not be taken for a missing one.
    const Case cases[] = {
        {std::nullopt, 2, 2},  // nothing stored: the level chosen for the machine
        {std::nullopt, 12, 7}, // a default out of range is clamped
        {0, 2, 0},
        {5, 2, 5},
        {7, 2, 7},
        {8, 2, 7},             // out of range stored: the top level, as the game's presets do
        {-1, 2, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QualitySettings::StartLevel(c.stored, c.defaultLevel), c.expected)
            << (c.stored ? std::to_string(*c.stored) : std::string("none")) << " stored, default " << c.defaultLevel;
    }
    QualitySettings quality;
    EXPECT_EQ(quality.defaultLevel(), 7) << "until the renderer has measured the machine";
    quality.SetDefaultLevel(2);
    EXPECT_EQ(quality.defaultLevel(), 2);
    EXPECT_EQ(quality.level(), 7) << "choosing the default does not change the level in force";
}

TEST(QualitySettingsTest, AnOverrideObjectWinsUntilCleared) {
    QualitySettings quality;
    RenderPipelineSettings custom = QualitySettings::Preset(1);
    custom.renderScale = 0.3f;
    // The override is passed by address, so custom has to live until the override is cleared
    // below.
    quality.SetRenderPipeline(&custom);
    // Choosing a level while an override is set must not displace it; the level's own object
    // returns once the override is cleared.
    quality.SetQualityLevel(7);
    EXPECT_FLOAT_EQ(quality.current().renderScale, 0.3f);
    quality.SetRenderPipeline(nullptr);
    EXPECT_EQ(&quality.current(), &quality.levelSettings(7));
}

}
}
