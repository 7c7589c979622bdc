// Ghosts in a level scene, headless in this process: the stored ghost and a rival ride along posed from
// their files, with no bodies or sound; the preference and a damaged file leave the level without one; and
// each gate passed shows the gap to the ghost there.

#include "ClassWideState.h"
#include "SceneTest.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/GhostGap.h"
#include "game/ghosts/GhostSystem.h"
#include "game/ghosts/RunRecorder.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/AtomicFile.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

/// Twenty seconds of a ghost gliding along level 1 at 6 m/s, with gates passed at the given clocks.
game::RunRecord GlidingGhost(std::vector<std::int64_t> gateClocks = {}) {
    // The run is made up in memory rather than recorded, so a test knows where the parts should
    // stand at a given sample without riding first.
    game::RunRecord run;
    run.level = 1;
    run.parts = {"Chassis", "FrontWheel", "RearWheel", "Rider/Head"};
    // The bound is inclusive, so the last frame stands at the full twenty seconds and the first at
    // clock zero.
    for (int i = 0; i <= 20 * game::kRunSampleRate; ++i) {
        game::RunFrame frame;
        frame.clock = i * game::kRunSampleTicks;
        const float x = 0.2f * static_cast<float>(i);
        // The parts are spread by 0.5 m along and 0.3 m up so that no two share a pose. In frame
        // 10, where x is 2.0, the chassis stands at (2.0, 1.0) and the head, part 3, at (3.5,
        // 1.9).
        for (std::size_t part = 0; part < run.parts.size(); ++part) {
            frame.poses.push_back(game::QuantisePose(x + 0.5f * part, 1.0f + 0.3f * part, 0.0f, 0, 0, 0, 1));
        }
        run.frames.push_back(frame);
    }
    // Gate clocks go in as given, with no check against the frames. A test may therefore name a
    // gate time far beyond finalClock, which comes from the last frame alone.
    for (std::int64_t clock : gateClocks) {
        run.events.push_back({game::RunEvent::Kind::Checkpoint, clock});
    }
    run.finalClock = run.frames.back().clock;
    return run;
}

class GhostSceneTest : public testing_support::SceneTest {
protected:
    // ReplaceFileAtomically gives a result that tests false when the write succeeded, hence
    // ASSERT_FALSE. The helpers that assert return void because gtest's ASSERT macros need that.
    void Install(const std::filesystem::path& file, const std::string& bytes) {
        ASSERT_FALSE(game::ReplaceFileAtomically(file, bytes));
    }
    // The save record and the stored gate time must be in place before LoadScene. With a
    // checkpoint other than zero the run resumes at that gate, and its clock goes on from the ten
    // seconds written here.
    void StartLevel1(int checkpoint = 0) {
        ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(), 1, 0, checkpoint));
        prefs().SetString(game::prefs::kCheckpointTime, "00:00:10");
        LoadScene(1);
        Step(2);
    }
    // Visits the object itself first, then its children depth first, whether or not they are
    // active.
    static void EachObject(engine::GameObject& object,
                           const std::function<void(engine::GameObject&)>& visit) {
        visit(object);
        for (const auto& child : object.children()) {
            EachObject(*child, visit);
        }
    }
};

TEST_F(GhostSceneTest, TheGhostAndTheRivalRideAlongPosedFromTheirFilesWithoutBodiesOrSound) {
    const game::RunRecord ghost = GlidingGhost();
    game::RunRecord rival = GlidingGhost();
    // Thirty samples are far fewer than the run will need, so the rival runs out of frames while
    // the ghost still has plenty.
    rival.frames.resize(30);
    Install(game::GhostFile(dataDir.path(), 1), game::EncodeRunFile(ghost));
    Install(game::RivalGhostFile(dataDir.path(), 1), game::EncodeRunFile(rival));
    StartLevel1();
    Simulate(6.0);
    ASSERT_TRUE(game::Motorcycle_Controller::GameStart) << "the countdown is over";
    const std::int64_t clock = game::GameManage::timePlaying.count();
    // Ticks are 100 ns, so this asks for more than one second on the run clock. By then the
    // rival's thirty samples are used up, and the loop below checks a moving ghost and one holding
    // its last pose.
    ASSERT_GT(clock, 10'000'000);

    const struct {
        const char* name;
        const game::RunRecord& run;
    } riders[] = {{"Ghost", ghost}, {"RivalGhost", rival}};
    for (const auto& rider : riders) {
        engine::GameObject* root = engine->Find(rider.name);
        ASSERT_NE(root, nullptr) << rider.name;
        // The last sample at or before the run clock; the rival's file ends early and holds its last pose.
        const std::size_t sample =
            std::min<std::size_t>(clock / game::kRunSampleTicks, rider.run.frames.size() - 1);
        float position[3], rotation[4];
        // Pose 0 is the chassis because GlidingGhost lists it first. The expected position is read
        // back from the quantised pose, not from the metres it was made from, so rounding in the
        // file format cannot upset the comparison.
        game::PoseValues(rider.run.frames[sample].poses[0], position, rotation);
        const engine::Vector3 chassis = Object(std::string(rider.name) + "/Chassis").transform().position();
        EXPECT_FLOAT_EQ(chassis.x, position[0]) << rider.name;
        EXPECT_FLOAT_EQ(chassis.y, position[1]) << rider.name;
        int shapes = 0;
        // The whole tree is walked, since a body or sound source left on a nested part would be
        // missed by looking at the root.
        EachObject(*root, [&](engine::GameObject& object) {
            EXPECT_EQ(object.GetComponent<engine::Collider>(), nullptr) << object.Path();
            EXPECT_EQ(object.GetComponent<engine::Rigidbody>(), nullptr) << object.Path();
            EXPECT_EQ(object.GetComponent<engine::AudioSource>(), nullptr) << object.Path();
            shapes += object.GetComponent<engine::MeshRenderer>() ? 1 : 0;
        });
        EXPECT_GE(shapes, 4) << rider.name << " draws the vehicle's and the rider's shapes";
    }
}

TEST_F(GhostSceneTest, SwitchedOffOrDamagedGhostsLeaveTheLevelWithoutOne) {
    std::string damaged = game::EncodeRunFile(GlidingGhost());
    // Flips seven bits of the middle byte and keeps the length, so the file has to be refused for
    // its content and not for being cut short.
    damaged[damaged.size() / 2] ^= 0x7F;
    const struct {
        const char* what;
        int preference;
        std::string bytes;
        // Switching ghosts off is the player's choice and is silent, while a file that is refused
        // has to leave a warning.
        bool warned;
    } cases[] = {
        {"switched off", 0, game::EncodeRunFile(GlidingGhost()), false},
        {"damaged file", 1, damaged, true},
        {"file of another level", 1,
         [] {
             auto run = GlidingGhost();
             run.level = 2;
             return game::EncodeRunFile(run);
         }(),
         true},
    };
    // The case that expects no warning comes first, before either refused file can have logged
    // one.
    for (const auto& c : cases) {
        Install(game::GhostFile(dataDir.path(), 1), c.bytes);
        prefs().SetInt(game::kGhostsPreference, c.preference);
        StartLevel1();
        Simulate(1.0);
        EXPECT_EQ(engine->Find("Ghost"), nullptr) << c.what;
        EXPECT_EQ(log.Contains("Ghost ignored", engine::LogLevel::Warning), c.warned) << c.what;
        EXPECT_TRUE(std::filesystem::exists(game::GhostFile(dataDir.path(), 1)))
            << c.what << ": the file is kept";
        RestartGame();
    }
}

TEST_F(GhostSceneTest, ARunResumedAtAGateIsRecordedOnTheRunClockFromThere) {
    // Resuming at gate 1 takes up the stored time of 00:00:10, which is 100'000'000 ticks. The
    // first recorded frame must carry about that clock and not zero.
    StartLevel1(1);
    Simulate(6.0);
    ASSERT_TRUE(game::Motorcycle_Controller::GameStart);
    const auto* ghosts = engine->GetSubsystem<game::GhostSystem>();
    ASSERT_TRUE(ghosts && ghosts->recorder());
    const auto& frames = ghosts->recorder()->run().frames;
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(static_cast<double>(frames.front().clock), 100'000'000.0, 1'000'000.0)
        << "the clock at the gate, 10 s";
    // The recorder samples at intervals, so its last frame may trail the run clock a little;
    // 1'000'000 ticks allow 0.1 s.
    EXPECT_NEAR(static_cast<double>(frames.back().clock),
                static_cast<double>(game::GameManage::timePlaying.count()), 1'000'000.0);
}

TEST(GhostGap, LabelsReadLikeAStopwatch) {
    const struct {
        std::int64_t ticks;
        const char* text;
        bool ahead;
    } cases[] = {
        {-4'200'000, "\u22120.42 s", true},
        {11'000'000, "+1.10 s", false},
        {0, "+0.00 s", false},
        {-49'999, "\u22120.00 s", true},
        {-650'000'000, "\u221265.00 s", true},
        {1'234'567, "+0.12 s", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::GapText(c.ticks), c.text) << c.ticks;
        EXPECT_EQ(game::GapIsAhead(c.ticks), c.ahead) << c.ticks;
    }
}

TEST_F(GhostSceneTest, EachGatePassedShowsTheGapToTheGhostInItsColour) {
    std::string error;
    const auto recording =
        app::InputRecording::Load(testing_support::TestDataDir() / "recordings" / "level01.rec", error);
    ASSERT_TRUE(recording) << error;
    const struct {
        const char* what;
        // One tick is earlier than a ride can reach a gate, and 6'000'000'000 ticks are 600 s, far
        // past the 120 s this ride is given. The sign is thus known without knowing the ride's own
        // gate times.
        std::int64_t ghostGateClock;
        const char* sign;
    } cases[] = {
        {"the ghost was there at once", 1, "+"},
        {"the ghost took ten minutes", 6'000'000'000, "\u2212"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Twenty gate events with the same clock give the ghost a time for up to twenty gates,
        // whatever number the level has.
        Install(game::GhostFile(dataDir.path(), 1),
                game::EncodeRunFile(GlidingGhost(std::vector<std::int64_t>(20, c.ghostGateClock))));
        // The player is added before the level loads, so it is already there when the level's
        // first frames run.
        auto& player = engine->AddSubsystem<app::RecordingPlayer>(*engine, *recording);
        StartLevel1();
        // The time limit ends the loop if the ride never reaches the finish; the assertion after
        // it then fails instead of the test hanging.
        const double end = engine->time().unscaledTime() + 120.0;
        while (!game::BodyTrigger::finish && !player.finished() && engine->time().unscaledTime() < end) {
            Step(1);
        }
        ASSERT_TRUE(game::BodyTrigger::finish);
        int labels = 0;
        // Labels are counted after the finish, so those of earlier gates must still exist by then.
        // Other text in the level is skipped by name.
        for (engine::TextMesh* text : engine->FindObjectsOfType<engine::TextMesh>()) {
            if (text->gameObject().name() != "GhostGap") {
                continue;
            }
            ++labels;
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // test for the prefix.
            EXPECT_EQ(text->text.rfind(c.sign, 0), 0u) << text->text;
            EXPECT_EQ(text->color.g > text->color.r, std::string(c.sign) != "+")
                << text->text << " green ahead, red behind";
        }
        const auto* ghosts = engine->GetSubsystem<game::GhostSystem>();
        ASSERT_TRUE(ghosts && ghosts->recorder());
        const auto& events = ghosts->recorder()->run().events;
        // Gates are counted from the run just recorded, not from the ghost's file with its twenty
        // events.
        const auto gates = std::count_if(events.begin(), events.end(), [](const auto& e) {
            return e.kind == game::RunEvent::Kind::Checkpoint;
        });
        EXPECT_GE(gates, 1);
        EXPECT_EQ(labels, gates) << "one label for each gate passed";
        RestartGame();
    }
}

} // namespace
