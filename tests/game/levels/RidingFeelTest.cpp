// How the riding feels on the real level scenes, for every vehicle: left alone it stands still, throttle
// alone keeps the front down, the ground probe reads flat ground as ground, the brake held at rest reverses,
// leaving the world ends the run, a flip off each level's flip jump lands, and a recorded run plays out the
// same at any frame rate.

#include "RidingFeel.h"
#include "TempDir.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "app/RunOutcome.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "engine/ui/Text.h"
#include "CoursePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using game::Motorcycle_Controller;
using levels::FeelRig;

// Drives the real levels through a FeelRig and judges the motion that comes out. The rigs are
// built inside the loops, so a vehicle, level or timing under test starts on a rig of its own. The
// shorter tests leave the whole manoeuvre to a levels:: helper and compare the number it returns;
// the others place the vehicle with Start, set the controls with Hold and advance time with Run,
// which can stop early on a condition. Crash, finish, time and flips are class-wide values and not
// part of a rig, so they are read right after the run that set them.
class RidingFeelTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test gets its own directory, while the
    // rigs within one test share it.
    testing_support::TempDir dataDir;
};

TEST_F(RidingFeelTest, EveryVehicleLeftAloneOnFlatGroundStandsStill) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        FeelRig rig(dataDir.path());
        EXPECT_LT(levels::IdleDrift10s(rig, v), 0.05f) << levels::VehicleName(v);
        // Drift alone would miss a vehicle that tips over on the spot.
        EXPECT_FALSE(Motorcycle_Controller::crash) << levels::VehicleName(v);
    }
}

TEST_F(RidingFeelTest, ThrottleAloneOnFlatGroundKeepsTheFrontDown) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        FeelRig rig(dataDir.path());
        EXPECT_LE(levels::ThrottleMaxPitch(rig, v), 10.0f) << levels::VehicleName(v);
    }
}

TEST_F(RidingFeelTest, TheGroundProbeNeverReadsFlatGroundAsAir) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        FeelRig rig(dataDir.path());
        // The comparison is exact on purpose of the rule: a share above zero, however small,
        // fails.
        EXPECT_EQ(levels::InAirShare(rig, v), 0.0f) << levels::VehicleName(v);
    }
}

TEST_F(RidingFeelTest, BrakeHeldAtRestReversesSlowly) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        SCOPED_TRACE(levels::VehicleName(v));
        FeelRig rig(dataDir.path());
        ASSERT_TRUE(rig.Start(1, v, 0, -20.0f));
        // Half a second without input lets the vehicle settle, so that movement from the start is
        // not counted as reverse.
        rig.Run(0.5);
        const float from = rig.Chassis().x;
        rig.Hold(false, true);
        // The brake stays held from here through the next run: 0.4 s must move it by no more than
        // 1 cm, then 3.0 s more of the same press must carry it backwards.
        rig.Run(0.4);
        EXPECT_NEAR(rig.Chassis().x, from, 0.01f) << "a short press only brakes";
        rig.Run(3.0);
        // Reverse runs towards smaller x, so the difference is taken this way round: from -20 to
        // -22 gives 2.0, which passes the 1.5 limit.
        const float back = from - rig.Chassis().x;
        EXPECT_GT(back, 1.5f) << "reverse moves";
        EXPECT_LT(-rig.Controller()->body->velocity().x, 3.0f) << "and slowly";
        rig.Hold(false);
        rig.Run(1.0);
        EXPECT_FALSE(Motorcycle_Controller::crash);
    }
}

TEST_F(RidingFeelTest, FallingOffTheWorldEndsTheRunOnEveryLevel) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        FeelRig rig(dataDir.path());
        // Backwards off the start of the track, the brake held.
        ASSERT_TRUE(rig.Start(level, 0, 0, -38.0f));
        rig.Hold(false, true);
        // The 15 s are only a limit; the run stops at the crash, and the assertion below fails if
        // none came.
        rig.Run(15.0, [] { return Motorcycle_Controller::crash; });
        ASSERT_TRUE(Motorcycle_Controller::crash);
        EXPECT_LT(rig.Chassis().y, -10.0f) << "it ended in the fall, not on the track";
        rig.Hold(false);
        // The panel is looked for 2.5 s after the crash, not at once, which leaves it time to
        // open.
        rig.Run(2.5);
        auto* flow = rig.engine().FindWithTag("Canvas")->GetComponent<game::SceneLoad>();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(flow->Over, nullptr);
        EXPECT_TRUE(flow->Over->activeSelf()) << "the game-over panel";
    }
}

TEST_F(RidingFeelTest, EveryVehicleStopsWithin25MetresFromTopSpeed) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        FeelRig rig(dataDir.path());
        const float d = levels::StopDistance(rig, v);
        EXPECT_LE(d, 25.0f) << levels::VehicleName(v);
        // The lower bound rejects a result near zero, which would meet the 25 m limit without a
        // real stop from speed.
        EXPECT_GT(d, 1.0f) << levels::VehicleName(v);
    }
}

TEST_F(RidingFeelTest, AFlipOffEachLevelsJumpLandsWhateverThePlayersTiming) {
    // Released anywhere from 240° to 300° round, up to 0.25 s late.
    const float releases[] = {240.0f, 270.0f, 300.0f};
    const float delays[] = {0.0f, 0.1f, 0.25f};
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        for (int level = 1; level <= 3; ++level) {
            for (float release : releases) {
                for (float late : delays) {
                    // Three releases and three delays on three levels make 27 attempts for each
                    // vehicle.
                    FeelRig rig(dataDir.path());
                    const levels::FlipOutcome o = levels::FlipOffTheJump(rig, level, v, release, late);
                    EXPECT_TRUE(o.landed()) << levels::VehicleName(v) << " level " << level << " released at "
                                            << release << "° " << late << " s late: crashed " << o.crashed
                                            << ", flips " << o.flips;
                }
            }
        }
    }
}

// Copied out of a replay because the rig and its engine are gone once Replay returns; the defaults
// match no completed run.
struct Replayed {
    std::string outcome;
    game::TimeSpan time{0};
    int flips = -1;
};

// Plays the recorded input of one level on vehicle 0 with the given frame time. Level 2, for
// example, reads recordings/level02.rec.
Replayed Replay(const std::filesystem::path& dataDir, int level, float frameTime) {
    std::string error;
    auto recording = app::InputRecording::Load(
        testing_support::TestDataDir() / "recordings" / ("level0" + std::to_string(level) + ".rec"), error);
    EXPECT_TRUE(recording) << error;
    FeelRig rig(dataDir, frameTime);
    std::ostringstream printed;
    // Both subsystems are added before Start, so they are in place when the level begins.
    auto& outcome = rig.engine().AddSubsystem<app::RunOutcome>(rig.engine(), printed);
    rig.engine().AddSubsystem<app::RecordingPlayer>(rig.engine(), *recording);
    rig.Start(level, 0);
    // Stops at the first outcome text. After 60 s without one the outcome stays empty, which the
    // caller's comparison with "level Complete" rejects.
    rig.Run(60.0, [&] { return !outcome.outcome().empty(); });
    return {outcome.outcome(), game::GameManage::timePlaying, game::GameManage::Flips};
}

TEST_F(RidingFeelTest, ARecordingPlaysOutTheSameAt15And60And144FramesASecond) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Replayed at60 = Replay(dataDir.path(), level, 1.0f / 60.0f);
        EXPECT_EQ(at60.outcome, "level Complete");
        for (float fps : {15.0f, 144.0f}) {
            const Replayed other = Replay(dataDir.path(), level, 1.0f / fps);
            EXPECT_EQ(other.outcome, at60.outcome) << fps << " fps";
            EXPECT_EQ(other.flips, at60.flips) << fps << " fps";
            // The clock counts whole frames, so it may differ by up to one frame of the slower rate.
            const double seconds = std::chrono::duration<double>(other.time - at60.time).count();
            // At 15 fps the allowance is 1/15 s plus 1 ms, about 0.068 s; at 144 fps the reference
            // is the slower side, so it is 1/60 s plus 1 ms, about 0.018 s.
            EXPECT_LE(std::abs(seconds), 1.0 / std::min(fps, 60.0f) + 1e-3) << fps << " fps";
        }
    }
}

TEST_F(RidingFeelTest, EveryVehicleWinsEachLevelFromTheStartAndFromEveryGateAndStopsOnTheRunOut) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        for (int level = 1; level <= 3; ++level) {
            for (int checkpoint = 0; checkpoint <= 3; ++checkpoint) {
                SCOPED_TRACE(std::string(levels::VehicleName(v)) + " level " + std::to_string(level) + " from " +
                             (checkpoint ? "gate " + std::to_string(checkpoint) : std::string("the start")));
                FeelRig rig(dataDir.path());
                levels::RidingBot& bot = rig.AddBot(levels::PlanFor(level), level);
                ASSERT_TRUE(rig.Start(level, v, checkpoint));
                // Ending on a crash as well as on the finish keeps the x reported below close to
                // where it happened.
                rig.Run(60.0, [] { return game::BodyTrigger::finish || Motorcycle_Controller::crash; });
                // The bot is stopped before the run-out, so the slide after the finish is tested
                // without it.
                bot.Stop();
                EXPECT_FALSE(Motorcycle_Controller::crash) << "at x " << rig.Chassis().x;
                ASSERT_TRUE(game::BodyTrigger::finish);
                auto* manager = rig.engine().FindWithTag("Canvas")->GetComponent<game::GameManage>();
                ASSERT_NE(manager->LevelDetails, nullptr);
                // A level that asks for another vehicle is finished but failed.
                const int need = game::DataStore::saveData.levels[static_cast<std::size_t>(level - 1)].PlayerNeed;
                const bool allowed = need == v || need == game::SaveData::kAnyVehicle;
                // The result text is compared only for runs from the start; runs from a gate are
                // held to the finish and the stop.
                if (checkpoint == 0) {
                    EXPECT_EQ(manager->LevelDetails->text, allowed ? "level Complete" : "level Failed");
                }
                // Past the finish it slides to a stop on the track, with room to spare.
                rig.Run(8.0);
                EXPECT_FALSE(Motorcycle_Controller::crash) << "it ran off the end";
                // Catches a vehicle that has left the track but has not yet counted as crashed.
                EXPECT_GT(rig.Chassis().y, -1.0f);
            }
        }
    }
}

} // namespace
