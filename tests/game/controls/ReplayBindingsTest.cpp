// A recorded run replays the same on a player's folder whose keys are rebound and whose tilt steering is on
// with a calibrated level: the replay holds the player's keys and the device at its level.

#include "SceneTest.h"
#include "TempDir.h"
#include "app/GameSetup.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"
#include "game/run/GameManage.h"
#include "game/state/PrefKeys.h"
#include "ClassWideState.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

constexpr int kTutorial = 20;

// Plays the tutorial recording in a new headless game and returns what the outcome subsystem
// wrote. The options are applied before the scene is loaded, so the run has them from its first
// frame.
std::string ReplayTutorial(const std::function<void(engine::Preferences&)>& options) {
    // Class-wide state outlives an engine, so it is reset on both sides of the run; otherwise the
    // second replay would start from what the first left behind.
    testing_support::ResetClassWideState();
    const testing_support::TempDir data;
    const std::unique_ptr<engine::Engine> game = testing_support::MakeHeadlessGame(data.path());
    engine::Engine& engine = *game;
    options(engine.preferences());
    std::string error;
    auto recording = app::InputRecording::Load(testing_support::TestDataDir() / "recordings" / "tutorial_pass.rec", error);
    EXPECT_TRUE(recording) << error;
    // A gtest ASSERT cannot be used in a function that returns a value, so after a failed load the
    // run goes on with an empty recording rather than dereferencing an empty optional.
    engine.AddSubsystem<app::RecordingPlayer>(engine, recording ? *recording : app::InputRecording{});
    std::ostringstream said;
    engine.AddSubsystem<app::RunOutcome>(engine, said);
    game::GameManage::Flips = 0;
    engine.scenes().LoadScene(kTutorial);
    // The limit of 60 game seconds, 3600 ticks, ends the loop even if nothing asks to quit.
    while (!engine.application().quitRequested() && engine.time().unscaledTime() < 60.0) {
        engine.Tick(1.0 / 60.0);
    }
    testing_support::ResetClassWideState();
    return said.str();
}

// The first replay, with no options changed, shows that the recording passes at all. In the
// second, a device reading of 0 against a level of 0.3 would be a steady forward tilt, so the run
// can only match if the replay holds the device at that level.
TEST(ReplayBindingsTest, ARecordingPlaysTheSameWithReboundKeysAndACalibratedTilt) {
    EXPECT_NE(ReplayTutorial([](engine::Preferences&) {}).find("tutorial passed"), std::string::npos);
    const std::string rebound = ReplayTutorial([](engine::Preferences& prefs) {
        prefs.SetString(game::prefs::kKeyBindings,
                        R"({"accelerate": {"keys": ["I"]}, "brake": {"keys": ["K"]}, "leanBack": {"keys": ["J"]},
                            "leanForward": {"keys": ["L"]}, "jump": {"keys": [], "pad": ["Y"]}})");
        prefs.SetInt(game::prefs::kTiltControl, 1);
        prefs.SetFloat(game::prefs::kTiltNeutral, 0.3f);
    });
    EXPECT_NE(rebound.find("tutorial passed"), std::string::npos) << rebound;
}

}
