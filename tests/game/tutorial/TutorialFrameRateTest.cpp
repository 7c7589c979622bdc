// The keyboard player who does what the prompts say passes at every frame rate, and a frozen prompt holds
// the bike still until the player answers.

#include "SceneTest.h"
#include "TempDir.h"
#include "app/GameSetup.h"
#include "TutorialBot.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// What one ride yields, copied out so that it can be checked after the engine is gone.
struct Ride {
    std::string outcome;
    /// Chassis x (metres) when each prompt came up, in order.
    std::vector<float> promptsAt;
    /// Metres the chassis moved from the frame a frozen prompt came up to the player's answer, at most.
    float movedWhileFrozen = 0.0f;
};

// Rides the tutorial once in a headless game on a fresh data folder, driven by the named recording
// or, without a name, by the bot. Each Tick gets a fixed frame time, so the frame rate is
// simulated and does not depend on the machine.
Ride RideAt(double framesPerSecond, const char* recordingName = nullptr) {
    const testing_support::TempDir data;
    const std::unique_ptr<engine::Engine> game = testing_support::MakeHeadlessGame(data.path());
    engine::Engine& engine = *game;
    if (recordingName) {
        std::string error;
        auto recording = app::InputRecording::Load(testing_support::TestDataDir() / "recordings" / recordingName, error);
        EXPECT_TRUE(recording) << error;
        // A recording that fails to load is reported above and replaced by an empty one, so the
        // ride still runs to its end or the time limit.
        engine.AddSubsystem<app::RecordingPlayer>(engine, recording ? *recording : app::InputRecording{});
    } else {
        engine.AddSubsystem<tutorial_tests::TutorialBot>(engine, true);
    }
    std::ostringstream said;
    auto& outcome = engine.AddSubsystem<app::RunOutcome>(engine, said);
    // The count is static and would carry the flips of an earlier ride into this one.
    game::GameManage::Flips = 0;
    engine.scenes().LoadScene(20);
    Ride run;
    std::string shown;
    // The limit uses unscaled time because scaled time stands still during a frozen prompt, and a
    // ride stuck there would never end.
    while (!engine.application().quitRequested() && engine.time().unscaledTime() < 60.0) {
        engine.Tick(1.0 / framesPerSecond);
        auto* tutorial = game::FindTagged<game::Tutorial>(engine, "Canvas");
        const std::string prompt = tutorial && tutorial->TutorialTips ? tutorial->TutorialTips->GetText() : "";
        // A prompt that is not empty implies that tutorial is not null, which is why the pointer
        // can be followed here.
        if (prompt != shown && !prompt.empty() && tutorial->RigidBody) {
            run.promptsAt.push_back(tutorial->RigidBody->transform().position().x);
        }
        if (engine.time().timeScale() == 0.0f && tutorial && tutorial->RigidBody && !run.promptsAt.empty()) {
            // Measured from where the latest prompt came up. Taking the largest value catches a
            // bike that moves and then returns.
            const float moved = std::abs(tutorial->RigidBody->transform().position().x - run.promptsAt.back());
            run.movedWhileFrozen = std::max(run.movedWhileFrozen, moved);
        }
        // Also stores the empty text between prompts, so the same prompt shown again counts as a
        // new one.
        shown = prompt;
        if (std::getenv("STUNTLINE_TUTORIAL_TRACE") && engine.time().frameCount() % 15 == 0 && tutorial && tutorial->RigidBody) {
            std::printf("fps %.0f t %.2f scale %.0f x %.2f y %.2f prompt '%s' flips %d\n", framesPerSecond, engine.time().unscaledTime(),
                        engine.time().timeScale(), tutorial->RigidBody->transform().position().x, tutorial->RigidBody->transform().position().y, prompt.c_str(), game::GameManage::Flips);
        }
    }
    // Read before Shutdown, while the subsystem behind the reference is still running.
    run.outcome = outcome.outcome();
    engine.Shutdown();
    return run;
}

TEST(TutorialFrameRateTest, TheTutorialIsPassedAt15And60And144FramesPerSecondAndAFreezeHoldsTheBikeStill) {
    // With physics steps of 0.02 s, a frame at 15 per second spans about 3.3 steps, while at 144
    // many frames have none.
    for (double fps : {15.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        const Ride run = RideAt(fps);
        EXPECT_EQ(run.outcome, "tutorial passed");
        EXPECT_EQ(run.promptsAt.size(), 5u) << "accelerate, rotate, jump, flip, brake";
        // Compared exactly: even a single physics step of drift during a freeze must fail.
        EXPECT_EQ(run.movedWhileFrozen, 0.0f);
    }
}


// Recordings hold keys per physics step and not per frame, so the same file must lead to the same
// ending at each rate.
TEST(TutorialFrameRateTest, TheCommittedRecordingsEndTheSameAt15And60And144FramesPerSecond) {
    for (double fps : {15.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(RideAt(fps, "tutorial_pass.rec").outcome, "tutorial passed");
        EXPECT_EQ(RideAt(fps, "tutorial_no_flip.rec").outcome, "tutorial failed: no flip at the brake zone");
    }
}

}
