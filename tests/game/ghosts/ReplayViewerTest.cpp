// The replay viewer in a level scene, headless in this process: a run won with its committed recording, or
// ridden and crashed, is watched from its panel with the real buttons; the replayed vehicle takes the
// recorded poses on the replay's clock, which pauses, runs at the chosen speed and follows the scrub bar,
// and BACK gives the panel back with its buttons working.

#include "game/ghosts/ReplayViewer.h"

#include "SceneTest.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/GhostSystem.h"
#include "game/ghosts/ReplayClock.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/LevelManager.h"
#include "game/run/RunClock.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr char kWatchOnWin[] = "Canvas/Win/Card/WatchReplayBt";
// Ends in a slash so that a control's name can be appended directly.
constexpr char kBar[] = "Canvas/Replay/Bar/";

// Fixture for watching replays. WinLevel1 brings a test to the win panel, the buttons there start
// the viewer, and the pose helpers compare the replayed vehicle with the run the viewer itself
// holds, looked up at the replay's current clock.
class ReplayViewerTest : public testing_support::SceneTest {
protected:
    // The record and the stored gate time are written before the scene loads. A checkpoint other
    // than zero starts the run at that gate instead of at the beginning.
    void StartLevel1(int checkpoint = 0) {
        ASSERT_TRUE(PrepareLevelStart(TutorialDoneRecord(), 1, 0, checkpoint));
        prefs().SetString(game::prefs::kCheckpointTime, "00:00:10");
        LoadScene(1);
        Step(2);
    }
    /// Rides level 1 to the finish with its committed recording and waits for the win panel.
    void WinLevel1() {
        std::string error;
        const auto recording =
            app::InputRecording::Load(testing_support::TestDataDir() / "recordings" / "level01.rec", error);
        ASSERT_TRUE(recording) << error;
        // Added before StartLevel1 so that the recorded input is there from the level's first
        // frames.
        auto& player = engine->AddSubsystem<app::RecordingPlayer>(*engine, *recording);
        StartLevel1();
        const double end = engine->time().unscaledTime() + 120.0;
        // Stops at the finish, at the end of the recording or after 120 s, whichever comes first;
        // the assertion below tells the first from the other two.
        while (!game::BodyTrigger::finish && !player.finished() && engine->time().unscaledTime() < end) {
            Step(1);
        }
        ASSERT_TRUE(game::BodyTrigger::finish) << "the recording reaches the finish";
        WaitFor("Canvas/LevelDetailsPanel");
        // The details card lies over the win card until OK puts it away.
        Click("Canvas/LevelDetailsPanel/Card/OkBt");
        // Gives the card time to go away before the next line insists that it is gone.
        Simulate(1.5);
        ASSERT_FALSE(Shown("Canvas/LevelDetailsPanel"));
        WaitFor("Canvas/Win");
    }
    // Steps one frame at a time until the panel shows, and fails with its path if the limit passes
    // first. A panel that is already up costs no waiting beyond the two layout frames, which a
    // click needs to find its buttons in place.
    void WaitFor(const std::string& panel, double seconds = 8.0) {
        const double end = engine->time().unscaledTime() + seconds;
        while (!Shown(panel) && engine->time().unscaledTime() < end) {
            Step(1);
        }
        ASSERT_TRUE(Shown(panel)) << panel;
        // Laid out at the end of the frame it appeared in.
        Step(2);
    }
    // A path with no object counts as not shown, and so does an active object under an inactive
    // parent.
    bool Shown(const std::string& path) {
        engine::GameObject* object = engine->Find(path);
        return object && object->activeInHierarchy();
    }
    game::ReplayViewer& Viewer() { return ComponentOf<game::ReplayViewer>("Canvas"); }
    // Throws when no replay is running because ASSERT macros cannot be used in a function that
    // returns a value; gtest reports the exception as a failure of the test.
    std::int64_t ReplayClock() {
        const auto clock = Viewer().clock();
        if (!clock) {
            throw std::runtime_error("no replay plays");
        }
        return *clock;
    }
    /// The recorded chassis position at the replay's clock: the last sample at or before it.
    engine::Vector3 RecordedChassisAt(std::int64_t clock) {
        const game::RunRecord& run = Viewer().rider()->run();
        // Poses are stored in the order of the parts list, so the position of the name there is
        // the index into each frame's poses.
        const auto part = std::find(run.parts.begin(), run.parts.end(), "Chassis") - run.parts.begin();
        const game::RunFrame* sample = &run.frames.front();
        // Relies on the frames being in clock order: the last one that passes the test wins. With
        // samples at 0, 10 and 20 and a clock of 15 the sample at 10 is taken, and a clock before
        // the first sample falls back to the first.
        for (const game::RunFrame& frame : run.frames) {
            if (frame.clock <= clock) {
                sample = &frame;
            }
        }
        float position[3], rotation[4];
        game::PoseValues(sample->poses[static_cast<std::size_t>(part)], position, rotation);
        return {position[0], position[1], position[2]};
    }
    // Float equality is meant here: the vehicle must stand on a recorded sample, not on a blend of
    // two. The clock and the shown pose are read without a step between them, so they belong to
    // the same moment.
    void ExpectReplayedPoseIsRecorded(const char* when) {
        const engine::Vector3 recorded = RecordedChassisAt(ReplayClock());
        const engine::Vector3 shown = Object("ReplayRider/Chassis").transform().position();
        EXPECT_FLOAT_EQ(shown.x, recorded.x) << when;
        EXPECT_FLOAT_EQ(shown.y, recorded.y) << when;
        EXPECT_FLOAT_EQ(shown.z, recorded.z) << when;
    }
    /// Drags the scrub bar from a quarter of its length right of its centre to its centre.
    void DragScrubToMiddle() {
        auto* ui = engine->GetSubsystem<engine::ui::UiSystem>();
        const engine::Vector2 centre = *ui->ScreenCenter(Object(std::string(kBar) + "Scrub"));
        const int finger = 77;
        // Press, moves and release come in separate frames under one finger id, so that the
        // interface sees a drag rather than a tap. The last move already lies on the centre, so
        // letting go there does not shift the value.
        engine->input().TouchDown(finger, centre + engine::Vector2(60.0f, 0.0f));
        Step(1);
        engine->input().TouchMove(finger, centre + engine::Vector2(20.0f, 0.0f));
        Step(1);
        engine->input().TouchMove(finger, centre);
        Step(1);
        engine->input().TouchUp(finger, centre);
        Step(1);
    }
    // Counts through the whole active scene, inactive objects included, because a lookup by path
    // would return one object and hide a duplicate.
    int ObjectsNamed(const std::string& name) {
        int count = 0;
        // Held in a std::function because the lambda has to call itself by name.
        std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
            count += object.name() == name ? 1 : 0;
            for (const auto& child : object.children()) {
                visit(*child);
            }
        };
        for (const auto& root : engine->scenes().activeScene()->roots()) {
            visit(*root);
        }
        return count;
    }
    /// Steps until the active scene is no longer `buildIndex` and no transition runs; its new index.
    int LeaveScene(int buildIndex) {
        const double end = engine->time().unscaledTime() + 20.0;
        while (engine->time().unscaledTime() < end) {
            Step(1);
            const engine::Scene* scene = engine->scenes().activeScene();
            if (scene && scene->buildIndex() != buildIndex && !game::LevelManager::TransitionRunning()) {
                return scene->buildIndex();
            }
        }
        return buildIndex;
    }
};

TEST(ReplayClock, StepsAtItsSpeedPausesSeeksAndStopsAtTheEnd) {
    // The range is one second long and starts away from zero, so arithmetic that forgets the start
    // shows up. At normal speed a step of 0.02 s adds 200'000 ticks.
    game::ReplayClock clock(1'000'000, 11'000'000);
    clock.Step(0.02f);
    EXPECT_EQ(clock.clock(), 1'200'000);
    ASSERT_TRUE(clock.SetSpeed(4.0f));
    // At speed 4 the same step adds 800'000 ticks, from 1'200'000 to 2'000'000.
    clock.Step(0.02f);
    EXPECT_EQ(clock.clock(), 2'000'000) << "four times as far per step";
    // A speed that is not on offer is refused and the previous one stays in force.
    EXPECT_FALSE(clock.SetSpeed(3.0f));
    EXPECT_EQ(clock.speed(), 4.0f);
    clock.SetPaused(true);
    clock.Step(0.02f);
    EXPECT_EQ(clock.clock(), 2'000'000);
    // Seeking works while paused and takes a fraction of the range: 1'000'000 plus half of
    // 10'000'000 gives 6'000'000. Fractions above one stop at the end.
    clock.Seek(0.5f);
    EXPECT_EQ(clock.clock(), 6'000'000);
    clock.Seek(7.0f);
    EXPECT_EQ(clock.clock(), 11'000'000);
    clock.SetPaused(false);
    EXPECT_EQ(clock.clock(), 1'000'000) << "resumed at the end, it plays again from the start";
    clock.Seek(0.99f);
    // From 10'900'000 a full second at speed 4 would overshoot by far; the clock is held at the
    // end and pauses itself.
    clock.Step(1.0f);
    EXPECT_EQ(clock.clock(), 11'000'000);
    EXPECT_TRUE(clock.paused()) << "it holds at the end";
    // A range of no length reports that it is complete, where dividing by its length would have no
    // answer.
    EXPECT_EQ(game::ReplayClock(5, 5).fraction(), 1.0f);
}

TEST_F(ReplayViewerTest, AWonRunPlaysBackOnItsRecordedPosesPausesRunsAtSpeedScrubsAndGoesBackToTheWinPanel) {
    WinLevel1();
    // The HUD clock, stars, flips and total are noted before watching, since the replay takes over
    // the HUD's clock and BACK must leave all of them as they were.
    const std::string clockBefore = ComponentOf<engine::ui::Text>("Canvas/HUD/ClockBox/Clock").text;
    const std::int64_t runClock = game::GameManage::timePlaying.count();
    const int stars = game::GameManage::Stars, flips = game::GameManage::Flips;
    const int totalStars = game::DataStore::saveData.TotalStars;
    Click(kWatchOnWin);

    ASSERT_TRUE(Viewer().watching());
    EXPECT_TRUE(Shown("Canvas/Replay"));
    EXPECT_FALSE(Shown("Canvas/Win"));
    EXPECT_EQ(engine->FindWithTag("Player"), nullptr) << "the live vehicle is hidden";
    EXPECT_FALSE(Shown("RideControls")) << "no touch button lies over the viewer's controls";
    EXPECT_EQ(ComponentOf<game::CameraFollow2D>("Main Camera").target.get(), &Object("ReplayRider/Chassis"));
    // This reference is read for the last time before BACK ends the replay it belongs to.
    const game::ReplayClock& clock = *Viewer().replayClock();
    // The tolerance of 400'000 ticks is 0.04 s, for the gap between the last sample and the moment
    // the run clock stopped.
    EXPECT_NEAR(static_cast<double>(clock.end()), static_cast<double>(runClock), 400'000.0)
        << "the replay ends where the run did";

    Simulate(1.5);
    ExpectReplayedPoseIsRecorded("after 1.5 s");
    EXPECT_GT(ReplayClock(), clock.start());
    EXPECT_EQ(ComponentOf<engine::ui::Text>("Canvas/HUD/ClockBox/Clock").text,
              game::ClockForm(game::TimeSpan{ReplayClock()}))
        << "the HUD shows the replay's clock";

    Click(std::string(kBar) + "PlayPauseBt");
    const std::int64_t pausedAt = ReplayClock();
    // The label shows what a tap would do next: the triangle while paused, the two bars while
    // playing.
    EXPECT_EQ(ComponentOf<engine::ui::Text>(std::string(kBar) + "PlayPauseBt/Label").text, "\u25B6");
    Simulate(1.0);
    EXPECT_EQ(ReplayClock(), pausedAt) << "paused, the clock stands";
    Click(std::string(kBar) + "PlayPauseBt");
    EXPECT_EQ(ComponentOf<engine::ui::Text>(std::string(kBar) + "PlayPauseBt/Label").text, "II");

    // The least a frame moves the clock is one physics step's worth.
    auto smallestMove = [&](const char* speedButton) {
        Click(std::string(kBar) + speedButton);
        std::int64_t smallest = 0;
        for (int frame = 0; frame < 20; ++frame) {
            const std::int64_t before = ReplayClock();
            Step(1);
            const std::int64_t moved = ReplayClock() - before;
            if (moved > 0 && (smallest == 0 || moved < smallest)) {
                smallest = moved;
            }
        }
        return smallest;
    };
    const std::int64_t atOne = smallestMove("Speed1Bt");
    const std::int64_t atFour = smallestMove("Speed4Bt");
    ASSERT_GT(atOne, 0);
    EXPECT_EQ(atFour, 4 * atOne);
    // Converts the physics step from seconds to ticks: a step of 0.02 s would be 200'000.
    EXPECT_EQ(atOne, std::llround(engine->time().fixedDeltaTime() * 1e7)) << "one step of the run per step";
    ExpectReplayedPoseIsRecorded("at 4x");

    // Paused first, so that the clock stays where the drag puts it and can be compared with the
    // middle of the run.
    Click(std::string(kBar) + "PlayPauseBt");
    DragScrubToMiddle();
    const double half =
        static_cast<double>(clock.start()) + 0.5 * static_cast<double>(clock.end() - clock.start());
    // One hundredth of the run's length is allowed, since the finger works in screen positions and
    // not in ticks.
    EXPECT_NEAR(static_cast<double>(ReplayClock()), half,
                0.01 * static_cast<double>(clock.end() - clock.start()));
    // Lets the vehicle be posed at the new clock before its position is read.
    Step(2);
    ExpectReplayedPoseIsRecorded("dragged to the middle");
    Click(std::string(kBar) + "PlayPauseBt");
    Simulate(0.5);
    EXPECT_NEAR(ComponentOf<engine::ui::Slider>(std::string(kBar) + "Scrub").value(), clock.fraction(), 1e-6)
        << "the bar moves as the replay plays";

    Click(std::string(kBar) + "ReplayBackBt");
    EXPECT_FALSE(Viewer().watching());
    EXPECT_TRUE(Shown("Canvas/Win"));
    EXPECT_FALSE(Shown("Canvas/LevelDetailsPanel")) << "put away before, it stays away";
    EXPECT_FALSE(Shown("Canvas/Replay"));
    EXPECT_NE(engine->FindWithTag("Player"), nullptr);
    EXPECT_TRUE(Shown("RideControls"));
    EXPECT_EQ(engine->Find("ReplayRider"), nullptr);
    EXPECT_EQ(ComponentOf<engine::ui::Text>("Canvas/HUD/ClockBox/Clock").text, clockBefore);
    EXPECT_EQ(game::GameManage::Stars, stars) << "no star won again";
    EXPECT_EQ(game::GameManage::Flips, flips) << "no flip counted again";
    EXPECT_EQ(game::DataStore::saveData.TotalStars, totalStars);
    EXPECT_NE(ComponentOf<game::CameraFollow2D>("Main Camera").target.get(), nullptr);

    // A button on the win card must still work after the replay. NEXT stores the new level at
    // once, while the scene changes later through a transition, so that is waited for; either of
    // the two scenes counts as having gone on.
    Click("Canvas/Win/Card/NextBt");
    EXPECT_EQ(prefs().GetInt(game::prefs::kCurrentLevel, 0), 2);
    const int next = LeaveScene(1);
    EXPECT_TRUE(next == 18 || next == 2) << "NEXT went on to " << next;
}

TEST_F(ReplayViewerTest, ACrashedRunPlaysBackFromItsPanelAndBackLeavesThePanelWorking) {
    const struct {
        const char* what;
        int checkpoint;
        const char* panel;
        const char* button;
    } cases[] = {
        {"crashed with no gate passed", 0, "Canvas/Over", "Canvas/Over/Card/RestartBt"},
        {"crashed after a gate", 2, "Canvas/Retry", "Canvas/Retry/Card/RetryBt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel1(c.checkpoint);
        // A fresh start needs longer than a resumed one before GameStart is set, hence five
        // seconds against one. The assertion below makes sure the ride has begun before the key is
        // pressed.
        Simulate(c.checkpoint ? 1.0 : 5.0);
        ASSERT_TRUE(game::Motorcycle_Controller::GameStart);
        SetKey(engine::Key::UpArrow, true);
        Simulate(2.0);
        SetKey(engine::Key::UpArrow, false);
        // The rider falls from high above where the run went, as off a ledge: the camera that framed the
        // fall must not hold the replay's camera up there.
        for (engine::Rigidbody* body :
             engine->FindWithTag("Player")->GetComponentsInChildren<engine::Rigidbody>()) {
            body->transform().SetPosition(body->transform().position() + engine::Vector3(0.0f, 20.0f, 0.0f));
        }
        Step(2);
        // What a deadly catcher does when the rider falls into it.
        ASSERT_FALSE(game::Motorcycle_Controller::crash);
        ComponentOf<game::BodyTrigger>(engine->FindWithTag("MainBody")->Path()).GameOverFn();
        WaitFor(c.panel);
        ASSERT_FALSE(Shown("Canvas/LevelDetailsPanel"));
        const std::int64_t crashClock = game::GameManage::timePlaying.count();

        // Taken before the replay starts, because the live vehicle cannot be found by its tag
        // while it is hidden.
        engine::GameObject& liveChassis = *engine->FindWithTag("Player")->FindChild("Chassis");
        const int flips = game::GameManage::Flips;
        Click(std::string(c.panel) + "/Card/WatchReplayBt");
        ASSERT_TRUE(Viewer().watching());
        const engine::Vector3 liveBefore = liveChassis.transform().position();
        EXPECT_FALSE(Shown(c.panel));
        const game::ReplayClock& clock = *Viewer().replayClock();
        // The replay may run up to 20'000'000 ticks, two seconds, past the crash clock, however
        // long the panel has been up.
        EXPECT_LE(clock.end(), crashClock + 20'000'000) << "the fall is kept, not the time on the panel";
        Simulate(1.0);
        ExpectReplayedPoseIsRecorded(c.what);
        const engine::Vector3 camera = Object("Main Camera").transform().position();
        const engine::Vector3 chassis = Object("ReplayRider/Chassis").transform().position();
        // The camera has to share the replayed chassis' x and stand its own height above it, which
        // would fail if it still held the place of the lifted fall.
        EXPECT_FLOAT_EQ(camera.x, chassis.x);
        EXPECT_NEAR(camera.y, chassis.y + ComponentOf<game::CameraFollow2D>("Main Camera").height, 1e-3f)
            << "the camera frames the replayed vehicle, not the ground where the rider fell";
        // These are compared as text, which orders them by time as long as both clocks are written
        // with fields of the same width.
        EXPECT_LE(ComponentOf<engine::ui::Text>("Canvas/HUD/ClockBox/Clock").text,
                  game::ClockForm(game::TimeSpan{crashClock}));

        // Read before BACK, so that both positions come from the time the replay was on.
        const engine::Vector3 liveAfter = liveChassis.transform().position();
        Click(std::string(kBar) + "ReplayBackBt");
        EXPECT_NEAR(glm::distance(liveAfter, liveBefore), 0.0f, 1e-3f)
            << "the live vehicle stood still meanwhile";
        EXPECT_EQ(game::GameManage::Flips, flips);
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_FALSE(Shown("Canvas/Replay"));
        // A reloaded level has the same scene index and object names, so neither would show that
        // it was loaded again. The old canvas' lifetime token does, because it expires with that
        // object.
        std::weak_ptr<void> level = Object("Canvas").lifetime();
        Click(c.button);
        Step(3);
        EXPECT_TRUE(level.expired()) << "the panel's button loads the level again";
        ASSERT_NE(engine->FindWithTag("Canvas"), nullptr);
        RestartGame();
    }
}

TEST_F(ReplayViewerTest, WatchingTwiceOrLeavingMidReplayLeavesNoReplayedVehicleBehind) {
    WinLevel1();
    Click(kWatchOnWin);
    // Called directly because the win panel and its button are hidden while a replay is on.
    Viewer().Watch();
    Step(2);
    EXPECT_EQ(ObjectsNamed("ReplayRider"), 1) << "a second tap starts no second replay";
    Click(std::string(kBar) + "ReplayBackBt");
    Click(kWatchOnWin);
    Step(2);
    EXPECT_EQ(ObjectsNamed("ReplayRider"), 1);
    ExpectReplayedPoseIsRecorded("watched again");

    // Leaves through the pause menu with the replay still running, so BACK never gets the chance
    // to clear up. The time scale is checked at the end because the pause must not carry over into
    // the next scene.
    Click("Canvas/HUD/PauseBt");
    Click("Canvas/PausePanel/Card/HomeBt");
    EXPECT_EQ(LeaveScene(1), 19);
    EXPECT_EQ(ObjectsNamed("ReplayRider"), 0);
    EXPECT_EQ(ObjectsNamed("Ghost"), 0);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(ReplayViewerTest, TheStoredGhostRacesTheReplayOnTheReplaysClock) {
    // The release build's ride of level 1, stored as this player's ghost before the run.
    const std::filesystem::path ghostFile = game::GhostFile(dataDir.path(), 1);
    // copy_file does not create missing folders. The file must be there before WinLevel1 loads the
    // level, or there would be no ghost to race.
    std::filesystem::create_directories(ghostFile.parent_path());
    std::filesystem::copy_file(testing_support::TestDataDir() / "ghosts" / "level01_release.run", ghostFile,
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    // Read before the ride, so the expected poses come from the ghost that was raced, whatever the
    // finished run does to the stored file.
    const auto ghost = game::LoadRunFile(ghostFile, 1, error);
    ASSERT_TRUE(ghost) << error;
    WinLevel1();
    Click(kWatchOnWin);
    // With the replay paused, its clock is the same for the search below and for the ghost on
    // screen.
    Click(std::string(kBar) + "PlayPauseBt");
    DragScrubToMiddle();
    Step(2);

    const auto part = std::find(ghost->parts.begin(), ghost->parts.end(), "Chassis") - ghost->parts.begin();
    // The same search as for the replayed chassis, but through the ghost's own samples with the
    // replay's clock: the last one at or before that moment.
    const game::RunFrame* sample = &ghost->frames.front();
    for (const game::RunFrame& frame : ghost->frames) {
        if (frame.clock <= ReplayClock()) {
            sample = &frame;
        }
    }
    float position[3], rotation[4];
    game::PoseValues(sample->poses[static_cast<std::size_t>(part)], position, rotation);
    const engine::Vector3 shown = Object("Ghost/Chassis").transform().position();
    EXPECT_FLOAT_EQ(shown.x, position[0]) << "the ghost stands where it was at the replay's moment";
    EXPECT_FLOAT_EQ(shown.y, position[1]);
    // After the race the ghost could have been left near the finish; being more than 20 m short of
    // it shows that it was brought back with the replay.
    EXPECT_LT(shown.x, Object("Finish").transform().position().x - 20.0f) << "not at the end of its run";
}

TEST_F(ReplayViewerTest, TheViewersControlsSitClearOfTheTouchButtonsOnWideScreens) {
    using engine::ui::Rect;
    // Takes an object's own rectangle through its transform into canvas coordinates, so that
    // controls with different parents can be compared.
    auto canvasRect = [](engine::GameObject& object) {
        const auto* rt = object.GetComponent<engine::ui::RectTransform>();
        return engine::ui::TransformBounds(rt->localToCanvas(), rt->rect());
    };
    // At a height of 1080 these widths are 16:9 and 21:9. The size is set before the level starts,
    // so the layout is made for it.
    for (int width : {1920, 2520}) {
        SCOPED_TRACE(width);
        engine->application().SetScreenSize(width, 1080);
        StartLevel1();
        // The bar is switched on directly, without a replay, because watching would hide the touch
        // buttons it is compared with.
        Viewer().Viewer->SetActive(true);
        Step(2);
        std::vector<std::pair<std::string, Rect>> controls;
        for (const char* name : {"PlayPauseBt", "Scrub", "ReplayBackBt", "Speed025Bt", "Speed05Bt",
                                 "Speed1Bt", "Speed2Bt", "Speed4Bt"}) {
            controls.emplace_back(name, canvasRect(Object(std::string(kBar) + name)));
        }
        for (const char* touch : {"LeftBt", "RightBt", "BrakeBt", "AccelerateBt", "BikeJump"}) {
            const Rect button = canvasRect(Object(std::string("RideControls/") + touch));
            for (const auto& [name, rect] : controls) {
                // An overlap counts when it exceeds half a unit both ways, so edges that merely
                // touch pass: a shared strip 40 wide and 0.3 high is let through.
                const Rect both = engine::ui::Intersect(button, rect);
                EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f) << touch << " covers " << name;
            }
        }
        RestartGame();
    }
}

} // namespace
