// The graphics menu driven by its real controls, the first-run values, what every scene start applies, and
// the menu's layout on landscape phones.

#include "LabelFit.h"
#include "SettingsWorld.h"

#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/RunRecorder.h"
#include "game/settings/GraphicsSetting.h"
#include "game/state/AtomicFile.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

namespace prefs = game::prefs;

class GraphicsMenuTest : public SettingsWorld {
protected:
    // A row and its control share the name: "HDR" gives
    // "Canvas/Settings/GraphicsPanel/Card/HDRRow/HDR".
    std::string Control(const std::string& name) { return std::string(kGraphics) + name + "Row/" + name; }
    engine::ui::Toggle& Switch(const std::string& name) { return ComponentOf<engine::ui::Toggle>(Control(name)); }
    engine::ui::Dropdown& Choice(const std::string& name) { return ComponentOf<engine::ui::Dropdown>(Control(name)); }
    engine::QualitySettings& quality() { return renderer().quality(); }
    // Reads each level's own settings without switching to it; the index in the result is the
    // level.
    std::vector<bool> HdrByLevel() {
        std::vector<bool> hdr;
        for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
            hdr.push_back(quality().levelSettings(level).supportsHDR);
        }
        return hdr;
    }
};

TEST_F(GraphicsMenuTest, AFirstRunWritesItsValuesOnceAndTheMenuShowsThem) {
    // The size has to be set before the scene opens, because the first start stores it as the
    // original size.
    engine->application().SetScreenSize(1600, 900);
    Open(kHome);
    const std::pair<const char*, int> firstRun[] = {
        {prefs::kDisplayFps, 0}, {prefs::kBloomEffect, 1}, {prefs::kPostEffects, 1}, {prefs::kFogEffect, 0},
        {prefs::kDynamicResolution, 0}, {prefs::kVSync, 0}, {prefs::kHdr, 1}, {prefs::kOriginalX, 1600},
        {prefs::kOriginalY, 900}, {prefs::kTheFirstRun, 1}};
    for (const auto& [key, value] : firstRun) {
        // The fallback -99 is none of the expected values, so a key that was never written cannot
        // pass for a stored 0.
        EXPECT_EQ(prefs().GetInt(key, -99), value) << key;
    }
    OpenGraphicsMenu();
    EXPECT_FALSE(Switch("displayFPS").isOn());
    EXPECT_TRUE(Switch("bloomEffect").isOn());
    EXPECT_TRUE(Switch("postEffects").isOn());
    EXPECT_TRUE(Switch("HDR").isOn());
    EXPECT_FALSE(Switch("vSync").isOn());

    // A later start on another screen keeps the first values.
    prefs().SetInt(prefs::kFogEffect, 1);
    // The fog value and the screen size now differ from what the first run wrote, so writing those
    // values a second time would show in the checks below.
    RestartGame();
    engine->application().SetScreenSize(1280, 720);
    Open(kHome);
    EXPECT_EQ(prefs().GetInt(prefs::kOriginalX), 1600);
    EXPECT_EQ(prefs().GetInt(prefs::kOriginalY), 900);
    EXPECT_EQ(prefs().GetInt(prefs::kFogEffect), 1);
    EXPECT_TRUE(renderer().settings().fog.enabled) << "a scene start applies the stored fog";
}

TEST_F(GraphicsMenuTest, TheQualityDropDownAppliesAndStoresThePreset) {
    Open(kHome);
    OpenGraphicsMenu();
    // Both ends of the range are covered, and each pick differs from the one before, so every pass
    // has to change the level.
    for (int level : {2, 0, 7, 5}) {
        Pick(Control("qualityLevel"), level);
        EXPECT_EQ(quality().level(), level);
        // Comparing addresses shows that the current settings are the level's own object and not a
        // copy with equal values.
        EXPECT_EQ(&quality().current(), &quality().levelSettings(level)) << "the level's own settings are in force";
        EXPECT_EQ(prefs().GetInt(prefs::kQualityLevel), level);
    }
}

TEST_F(GraphicsMenuTest, ResolutionStep3IsSetAtOnceButNotAppliedAgainAtTheNextStart) {
    Open(kHome);
    OpenGraphicsMenu();
    // Of 1280 × 720, step 1 is 70 percent (896 × 504), step 2 half and step 0 the full size. Step
    // 3 comes last so that it is the stored one at the restart.
    const std::pair<int, std::pair<int, int>> steps[] = {{1, {896, 504}}, {2, {640, 360}}, {0, {1280, 720}},
                                                          {3, {384, 288}}};
    for (const auto& [step, size] : steps) {
        Pick(Control("resolutionQuality"), step);
        EXPECT_EQ(prefs().GetInt(prefs::kResolutionQuality), step);
        EXPECT_EQ(std::pair(renderer().resolutionWidth(), renderer().resolutionHeight()), size) << step;
    }
    RestartGame();
    Open(kHome);
    EXPECT_EQ(std::pair(renderer().resolutionWidth(), renderer().resolutionHeight()), std::pair(1280, 720))
        << "the window's own size: step 3 is not applied at start";
    // The counterpart: step 2 is applied at a start, so the full size above comes from the stored
    // 3 and not from a start that ignores the key.
    prefs().SetInt(prefs::kResolutionQuality, 2);
    RestartGame();
    Open(kHome);
    EXPECT_EQ(std::pair(renderer().resolutionWidth(), renderer().resolutionHeight()), std::pair(640, 360));
}

TEST_F(GraphicsMenuTest, AntiAliasingStepsWriteTheirSampleCountIntoAllEightLevels) {
    Open(kHome);
    OpenGraphicsMenu();
    // Above step 0 the sample count is 2 to the power of the step, so step 3 gives 8; step 0 gives
    // 0. It comes last, after a step that left 4 behind, so it has to clear that. The first pair
    // names the type that the other braces take.
    for (const auto& [step, samples] : {std::pair{3, 8}, {1, 2}, {2, 4}, {0, 0}}) {
        Pick(Control("antiAliasing"), step);
        EXPECT_EQ(prefs().GetInt(prefs::kAntiAliasing), step);
        // The count is written to the levels that are not in use too, so a later change of level
        // keeps the choice.
        for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
            EXPECT_EQ(quality().levelSettings(level).msaaSampleCount, samples) << "step " << step << " level " << level;
        }
    }
}

TEST_F(GraphicsMenuTest, HdrFromTheMenuIsAllEightLevelsFromASceneStartOnlyFromHighUp) {
    Open(kHome);
    // The first run has stored HDR as on, yet a scene start gives it only to levels 3 to 7.
    EXPECT_EQ(HdrByLevel(), (std::vector<bool>{false, false, false, true, true, true, true, true}));
    OpenGraphicsMenu();
    Flip("HDR");
    EXPECT_EQ(prefs().GetInt(prefs::kHdr), 0);
    EXPECT_EQ(HdrByLevel(), std::vector<bool>(8, false));
    Flip("HDR");
    EXPECT_EQ(prefs().GetInt(prefs::kHdr), 1);
    EXPECT_EQ(HdrByLevel(), std::vector<bool>(8, true));
    // The stored value is still 1, but the start takes HDR away again from levels 0 to 2, which
    // the menu had just given it.
    Open(kHome);
    EXPECT_EQ(HdrByLevel(), (std::vector<bool>{false, false, false, true, true, true, true, true}));
}

TEST_F(GraphicsMenuTest, OnlyOneIsOnForTheSwitchesButAnyNonZeroVSyncSyncs) {
    struct Case {
        int stored;
        bool vsync;
        bool fog;
        bool toggleShown;
    };
    // The values 2 and -3 tell "equal to 1" from "not zero": they turn syncing on while the fog
    // stays off, and both switches are shown as off.
    const Case cases[] = {{0, false, false, false}, {1, true, true, true}, {2, true, false, false}, {-3, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this mark the start would count as a first run and write 0 over the two values
        // stored below.
        prefs().SetInt(prefs::kTheFirstRun, 1);
        prefs().SetInt(prefs::kVSync, c.stored);
        prefs().SetInt(prefs::kFogEffect, c.stored);
        Open(kHome);
        EXPECT_EQ(renderer().vsync(), c.vsync);
        EXPECT_EQ(renderer().settings().fog.enabled, c.fog);
        OpenGraphicsMenu();
        EXPECT_EQ(Switch("vSync").isOn(), c.toggleShown);
        EXPECT_EQ(Switch("fogEffect").isOn(), c.toggleShown);
    }
}

TEST_F(GraphicsMenuTest, TheSwitchesStoreAndApplyBloomPostEffectsFogDynamicResolutionAndVSync) {
    Open(kHome);
    OpenGraphicsMenu();
    engine::Camera* camera = engine->FindObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // Flip only reverses a switch, so the expected values below hold only from these starting
    // states.
    ASSERT_TRUE(camera->renderPostProcessing);
    ASSERT_TRUE(renderer().settings().postProcess.bloomActive);

    Flip("bloomEffect");
    EXPECT_EQ(prefs().GetInt(prefs::kBloomEffect), 0);
    EXPECT_FALSE(renderer().settings().postProcess.bloomActive) << "the volume's shared profile";
    Flip("postEffects");
    EXPECT_EQ(prefs().GetInt(prefs::kPostEffects), 0);
    EXPECT_FALSE(camera->renderPostProcessing);
    Flip("fogEffect");
    EXPECT_EQ(prefs().GetInt(prefs::kFogEffect), 1);
    EXPECT_TRUE(renderer().settings().fog.enabled);
    Flip("dynamicResolution");
    EXPECT_EQ(prefs().GetInt(prefs::kDynamicResolution), 1);
    EXPECT_TRUE(camera->allowDynamicResolution);
    Flip("vSync");
    EXPECT_EQ(prefs().GetInt(prefs::kVSync), 1);
    EXPECT_TRUE(renderer().vsync());

    // The next scene applies what is stored, except bloom, which only the menu switches.
    renderer().settings().postProcess.bloomActive = true;
    Open(kHome);
    // Looked up again, because the pointer from before belongs to the scene that was just
    // replaced.
    camera = engine->FindObjectOfType<engine::Camera>();
    EXPECT_FALSE(camera->renderPostProcessing);
    EXPECT_TRUE(camera->allowDynamicResolution);
    EXPECT_TRUE(renderer().settings().postProcess.bloomActive);
}

TEST_F(GraphicsMenuTest, TheGhostsSwitchHidesTheStoredGhostFromTheNextLevelAndShowsItAgain) {
    // A short run to play back: ten samples of one part that moves 0.2 per sample, from 0 to 1.8.
    // The final clock has to match the last sample, at nine times kRunSampleTicks.
    game::RunRecord ghost;
    ghost.level = kLevel1;
    ghost.parts = {"Chassis"};
    for (int i = 0; i < 10; ++i) {
        ghost.frames.push_back({i * game::kRunSampleTicks, {game::QuantisePose(0.2f * i, 1, 0, 0, 0, 0, 1)}});
    }
    ghost.finalClock = ghost.frames.back().clock;
    // The writer's result converts to true on failure, hence ASSERT_FALSE.
    ASSERT_FALSE(game::ReplaceFileAtomically(game::GhostFile(dataDir.path(), kLevel1), game::EncodeRunFile(ghost)));
    // A failed ASSERT inside the lambda leaves only the lambda, so the checks after the call still
    // run.
    const auto rideLevel1 = [&] {
        ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(), kLevel1, 0, 0));
        LoadScene(kLevel1);
        Simulate(1.0);
    };
    // The order matters: the first pass expects the switch to be on before anything is stored, and
    // the second expects the 0 that the first one left.
    const struct {
        bool shownBefore;
        int stored;
    } flips[] = {{true, 0}, {false, 1}};
    for (const auto& flip : flips) {
        Open(kHome);
        OpenGraphicsMenu();
        EXPECT_EQ(Switch("ghosts").isOn(), flip.shownBefore);
        Flip("ghosts");
        EXPECT_EQ(prefs().GetInt(prefs::kGhosts, -1), flip.stored);
        rideLevel1();
        EXPECT_EQ(engine->Find("Ghost") != nullptr, flip.stored == 1) << "after storing " << flip.stored;
    }
}

TEST_F(GraphicsMenuTest, ANewPlayerStartsAtTheLevelMeasuredForThisMachine) {
    // Measured as a slow machine; the presets would otherwise start a desktop at Extream.
    quality().SetDefaultLevel(2);
    Open(kHome);
    EXPECT_EQ(prefs().GetInt(prefs::kQualityLevel, -1), 2);
    EXPECT_EQ(quality().level(), 2);
    OpenGraphicsMenu();
    EXPECT_EQ(Choice("qualityLevel").value(), 2);
    EXPECT_EQ(Choice("qualityLevel").captionTextValue(), "Medium");
}

TEST_F(GraphicsMenuTest, AStoredQualityOutsideTheRangeAppliesExtream) {
    prefs().SetInt(prefs::kQualityLevel, 11);
    // The measured level 1 differs from the expected 7, which shows that a stored value out of
    // range does not fall back to the measurement. The start also stores the corrected 7.
    quality().SetDefaultLevel(1);
    Open(kHome);
    EXPECT_EQ(quality().level(), 7);
    EXPECT_EQ(prefs().GetInt(prefs::kQualityLevel), 7);
}

// DefaultPreset works from its arguments alone, so no game is needed. On Android 4100 MB still
// gives level 4 and 4101 MB gives 7; the iPhone cases get 7 even with 2048 MB. Mobile results
// ignore the measured level, while desktops return it whatever their memory.
TEST(GraphicsSettingDefault, LowMemoryAndroidStartsAtVeryHighADesktopAtItsMeasuredLevel) {
    struct Case {
        const char* platform;
        bool mobile;
        int memoryMb;
        int measured;
        int expected;
    };
    const Case cases[] = {{"Android", true, 4100, 7, 4}, {"Android", true, 2048, 2, 4}, {"Android", true, 4101, 2, 7},
                          {"IPhonePlayer", true, 2048, 2, 7}, {"Linux", false, 2048, 2, 2}, {"Linux", false, 65536, 7, 7},
                          {"Windows", false, 8192, 5, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::GraphicsSetting::DefaultPreset(c.platform, c.mobile, c.memoryMb, c.measured), c.expected)
            << c.platform << " " << c.memoryMb << " MB";
    }
}

class GraphicsMenuLayoutTest : public SettingsWorld, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GraphicsMenuLayoutTest, EveryLabelOfTheSettingsPanelsFitsOnALandscapePhone) {
    const auto [width, height] = GetParam();
    // The size is set before the scene opens, so the panels are laid out for this screen from
    // their first frame.
    engine->application().SetScreenSize(width, height);
    Open(kHome);
    OpenGraphicsMenu();
    // Going back from the graphics menu has to show the settings panel again; its labels are
    // measured first.
    Click(std::string(kGraphics) + "BackBt");
    ASSERT_TRUE(Shown("Canvas/Settings/SettingsPanel"));
    auto& fonts = engine->GetSubsystem<engine::ui::UiSystem>()->fonts();
    // Both calls below add to this one count. It guards against a pass in which no label was found
    // and so none could overflow.
    int checked = 0;
    for (const std::string& overflow : testing_support::LabelOverflows(fonts, Any("Canvas/Settings/SettingsPanel"), checked)) {
        ADD_FAILURE() << overflow;
    }
    Click("Canvas/Settings/SettingsPanel/Card/GraphicsBt");
    Step(1);
    for (const std::string& overflow : testing_support::LabelOverflows(fonts, Any("Canvas/Settings/GraphicsPanel"), checked)) {
        ADD_FAILURE() << overflow;
    }
    EXPECT_GT(checked, 15) << "the panels' labels were not reached";
}

// 16:9 at a phone's and a desktop's size, and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, GraphicsMenuLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2520, 1080}));

}
