// The quality governor on the home scene with a scripted clock: each test feeds frames of a chosen length
// and reads what the player would get (resolution, quality level, the menu's controls, the stored keys).

#include "SettingsWorld.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/settings/FrameGovernor.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace {

namespace prefs = game::prefs;
using game::FrameGovernor;
using game::QualityChanger;

// The numbers rest on one measurement taking about a second and one step needing six slow
// measurements in a row, so six seconds at 8 frames per second move the governor exactly once.
// CurrentResolution is static and keeps its value when a scene is loaded again.
class FrameGovernorTest : public SettingsWorld {
protected:
    static constexpr const char* kGovernor = "Canvas/Settings/FrameGovernor";

    /// Home started, with a fresh measuring interval from now on.
    void OpenHome() {
        Open(kHome);
        // The frames that Open has just run would otherwise count in the first measurement and
        // shift the ones after it.
        governor().framerateCounter->StartNewInterval();
    }
    FrameGovernor& governor() { return ComponentOf<FrameGovernor>(kGovernor); }
    /// Frames of 1 ÷ `fps` seconds for `seconds` of real time.
    void RunAt(double fps, double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 10.2 seconds at 19.9 give 202.98, so 203
        // frames run.
        const int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine->Tick(1.0 / fps);
        }
    }
    std::pair<int, int> Resolution() { return {renderer().resolutionWidth(), renderer().resolutionHeight()}; }
    // PartOf also reaches hidden objects, so the drop-down can be read while the menu is closed.
    int QualityShown() { return PartOf<engine::ui::Dropdown>(std::string(kGraphics) + "qualityLevelRow/qualityLevel").value(); }
    int ResolutionShown() {
        return PartOf<engine::ui::Dropdown>(std::string(kGraphics) + "resolutionQualityRow/resolutionQuality").value();
    }
};

TEST_F(FrameGovernorTest, Exactly20FpsIsNotTooLowButJustUnderIs) {
    struct Case {
        double fps;
        int resolutionCycleAfter;
    };
    // Ten measurements: none too low, or six too low in a row and then four more (one step down).
    for (const Case c : {Case{20.0, 3}, Case{19.9, 2}, Case{30.0, 3}, Case{12.0, 2}}) {
        SCOPED_TRACE(c.fps);
        // Set again for each case, because the step taken at 12 or 19.9 would otherwise carry over
        // into the next one.
        QualityChanger::CurrentResolution = 3;
        OpenHome();
        // The extra 0.2 second lets the tenth measurement finish: at 19.9, twenty frames take
        // 1.005 seconds and ten such measurements 10.05.
        RunAt(c.fps, 10.2);
        EXPECT_EQ(QualityChanger::CurrentResolution, c.resolutionCycleAfter);
        EXPECT_EQ(renderer().quality().level(), 7);
    }
}

TEST_F(FrameGovernorTest, FiveSlowMeasurementsAndAFastOneResetTheCountdown) {
    OpenHome();
    // An eighth of a second is exact in binary, so eight frames add up to one second without
    // rounding. Five slow measurements bring the countdown from 5 to 0, which is not yet a step.
    RunAt(8, 5);
    EXPECT_EQ(governor().secondsBeforeDecreasingQuality, 0);
    RunAt(64, 1);
    EXPECT_EQ(governor().secondsBeforeDecreasingQuality, 5);
    // Ten slow measurements have now run, but the fast one split them into two fives, so the
    // countdown is only back at 0.
    RunAt(8, 5);
    EXPECT_EQ(QualityChanger::CurrentResolution, 3) << "no step yet";
    RunAt(8, 1);
    EXPECT_EQ(QualityChanger::CurrentResolution, 2) << "the sixth slow one in a row steps";
    EXPECT_EQ(governor().secondsBeforeDecreasingQuality, 5);
}

TEST_F(FrameGovernorTest, StepsGoFullFull70And50PercentThenALevelDownKeepingTheMenuInStep) {
    // With the first run marked as done, the start uses the sizes and switches stored here and
    // does not write its own first values over them.
    prefs().SetInt(prefs::kTheFirstRun, 1);
    prefs().SetInt(prefs::kOriginalX, 2000);
    prefs().SetInt(prefs::kOriginalY, 1000);
    prefs().SetInt(prefs::kResolutionQuality, 2);
    prefs().SetInt(prefs::kPostEffects, 1);
    OpenHome();
    // The start already applies the stored half size, so the first step below raises the
    // resolution to full before the cycle goes down.
    ASSERT_EQ(Resolution(), std::pair(1000, 500));
    struct Step {
        std::pair<int, int> resolution;
        int resolutionShown;
        int level;
    };
    // From level 7 the first step sets the full base size and keeps the level; the drop-down shows 0.
    const Step steps[] = {{{2000, 1000}, 0, 7}, {{1400, 700}, 1, 7}, {{1000, 500}, 2, 7}, {{2000, 1000}, 0, 6},
                          {{2000, 1000}, 0, 6}, {{1400, 700}, 1, 6}, {{1000, 500}, 2, 6}, {{2000, 1000}, 0, 5},
                          {{2000, 1000}, 0, 5}, {{1400, 700}, 1, 5}, {{1000, 500}, 2, 5}, {{2000, 1000}, 0, 4}};
    for (const Step& s : steps) {
        // 48 frames are six slow measurements and end exactly on an interval's edge, so the next
        // pass needs no new interval.
        RunAt(8, 6);
        EXPECT_EQ(Resolution(), s.resolution);
        EXPECT_EQ(ResolutionShown(), s.resolutionShown);
        EXPECT_EQ(prefs().GetInt(prefs::kResolutionQuality), s.resolutionShown) << "the menu's handler stored it";
        EXPECT_EQ(renderer().quality().level(), s.level);
        EXPECT_EQ(prefs().GetInt(prefs::kQualityLevel), s.level);
        EXPECT_EQ(QualityShown(), s.level);
    }
    EXPECT_EQ(governor().qualityChanger.currentQuality, "4 (VeryHigh)");
    // Down to level 4 the post-processing goes off, and stays off.
    EXPECT_EQ(prefs().GetInt(prefs::kPostEffects), 0);
    EXPECT_FALSE(PartOf<engine::ui::Toggle>(std::string(kGraphics) + "postEffectsRow/postEffects").isOn());
    EXPECT_FALSE(engine->FindObjectOfType<engine::Camera>()->renderPostProcessing);
}

TEST_F(FrameGovernorTest, AtTheLowestLevelAStepOnlySetsHalfSizeAgain) {
    // Level 0 has no level below it. The size stays at 640 × 360, half of 1280 × 720, while
    // CurrentResolution still counts down 2, 1, 0.
    prefs().SetInt(prefs::kQualityLevel, 0);
    OpenHome();
    for (int i = 1; i <= 3; ++i) {
        RunAt(8, 6);
        EXPECT_EQ(Resolution(), std::pair(640, 360));
        EXPECT_EQ(renderer().quality().level(), 0);
        EXPECT_EQ(QualityChanger::CurrentResolution, 3 - i);
    }
}

TEST_F(FrameGovernorTest, AStartAtLevel4OrLowerWithPostEffectsOnSwitchesThemOffAtOnce) {
    for (const auto& [level, postAfter] : {std::pair{4, 0}, {0, 0}, {5, 1}, {7, 1}}) {
        SCOPED_TRACE(level);
        prefs().SetInt(prefs::kTheFirstRun, 1);
        prefs().SetInt(prefs::kQualityLevel, level);
        // Stored anew in each pass, since the pass for level 4 leaves a 0 behind that would hide
        // what the next one does.
        prefs().SetInt(prefs::kPostEffects, 1);
        Open(kHome);
        EXPECT_EQ(prefs().GetInt(prefs::kPostEffects), postAfter);
        EXPECT_EQ(engine->FindObjectOfType<engine::Camera>()->renderPostProcessing, postAfter == 1);
        EXPECT_EQ(PartOf<engine::ui::Toggle>(std::string(kGraphics) + "postEffectsRow/postEffects").isOn(),
                  postAfter == 1);
    }
}

TEST_F(FrameGovernorTest, AQualityPickedInTheMenuSwitchesTheGovernorOffAtItsNextStep) {
    OpenHome();
    OpenGraphicsMenu();
    Pick(std::string(kGraphics) + "qualityLevelRow/qualityLevel", 5);
    ASSERT_EQ(renderer().quality().level(), 5);
    // The taps in the menu ran frames of their own, so the measuring starts afresh to make the
    // next six seconds one whole step.
    governor().framerateCounter->StartNewInterval();
    RunAt(8, 6);
    EXPECT_FALSE(governor().enabled());
    EXPECT_EQ(renderer().quality().level(), 5);
    EXPECT_EQ(QualityChanger::CurrentResolution, 3) << "no step was taken";
    // Twelve more slow seconds would be two steps for a governor still at work.
    RunAt(8, 12);
    EXPECT_EQ(QualityChanger::CurrentResolution, 3) << "and none later";
}

TEST_F(FrameGovernorTest, FreezingTheGameNeverLowersTheQuality) {
    OpenHome();
    engine->time().SetTimeScale(0.0f);
    // 120 frames far below the limit of 20 would make five steps if the game's time were running.
    RunAt(4, 30);
    EXPECT_EQ(QualityChanger::CurrentResolution, 3);
    EXPECT_EQ(renderer().quality().level(), 7);
    // A pause within slow intervals makes those measurements not a number: they reset the countdown.
    engine->time().SetTimeScale(1.0f);
    RunAt(8, 5);
    engine->time().SetTimeScale(0.0f);
    // Two frozen frames fall into the sixth interval, when the countdown is already at 0. Without
    // the reset that interval would step CurrentResolution down to 2.
    RunAt(8, 0.25);
    engine->time().SetTimeScale(1.0f);
    RunAt(8, 2);
    EXPECT_EQ(QualityChanger::CurrentResolution, 3);
}

TEST_F(FrameGovernorTest, ASceneWithoutAGovernorGetsOneThatWatchesTheFrameRate) {
    Open(17);
    // InstanceOrNull creates nothing, so a governor found here was made while the scene started
    // and not by this call.
    auto* governor = FrameGovernor::InstanceOrNull(*engine);
    ASSERT_NE(governor, nullptr) << "the map's Load_Settings asked for one";
    EXPECT_TRUE(log.Contains("[singleton] Creating FrameGovernor", engine::LogLevel::Info));
    ASSERT_NE(governor->framerateCounter.get(), nullptr);
    governor->framerateCounter->StartNewInterval();
    RunAt(8, 6);
    EXPECT_EQ(QualityChanger::CurrentResolution, 2);
}

TEST_F(FrameGovernorTest, OfTwoGovernorsInALoadedSceneTheFirstStaysInCharge) {
    engine->scenes().LoadSceneFile(testing_support::TestDataDir() / "scenes" / "two_governors.json");
    // The second governor is gone only after frames have run, so the lookups have to wait for
    // them.
    Step(2);
    EXPECT_NE(engine->Find("GovernorA"), nullptr);
    EXPECT_EQ(engine->Find("GovernorB"), nullptr) << "the second removes itself";
    EXPECT_EQ(FrameGovernor::Instance(*engine), &ComponentOf<FrameGovernor>("GovernorA"));
}

}
