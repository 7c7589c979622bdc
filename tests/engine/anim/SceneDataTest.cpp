/*
 * Loads scenes from JSON text and checks that Animator and PathCreator components come out with
 * the right data and then behave. Each test writes its text to a temporary file, loads it through
 * the engine's scene loader, finds the objects by name and steps the world frame by frame.
 * FakeAlpha stands at the receiving end: it holds the faded value and counts the Poke calls bound
 * in the scene data. Frames last a sixtieth of a second, so 15 of them are 0.25 s.
 */
#include "AnimWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PathCreator.h"
#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>

using engine::Animator;
using engine::AnimatorTrackKind;
using engine::GameObject;
using engine::Vector3;

namespace {

class SceneDataTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is fully on
    // disk before the loader opens it. The fixed name scene.json is what the expected log messages
    // begin with.
    engine::Scene& Load(const std::string& json) {
        const auto file = files.path() / "scene.json";
        std::ofstream(file) << json;
        return world.engine->scenes().LoadSceneFile(file);
    }

    AnimWorld world;
    testing_support::TempDir files;
};

TEST_F(SceneDataTest, AnimatorClipsReadFromTheSceneAndPlay) {
    Load(R"({"format": 1, "name": "Menu", "objects": [
      {"name": "Panel", "components": [{"type": "Animator", "fields": {
         "defaultState": "Hidden", "unscaledTime": true,
         "states": [
           {"name": "Hidden", "tracks": [{"kind": "Fade", "target": "Cover", "to": 0}]},
           {"name": "Shown", "length": 0.5, "tracks": [
             {"kind": "Fade", "target": "Cover", "from": 0, "to": 1, "ease": "OutQuad"},
             {"kind": "Scale", "target": "Cover", "from": [1, 1, 1], "to": [2, 3, 1], "duration": 0.25},
             {"kind": "Active", "target": "Cover/Tick", "active": true, "start": 0.1},
             {"kind": "Event", "start": 0.5, "call": [{"target": "Panel/Cover", "component": "FakeAlpha", "method": "Poke"}]}
           ]}],
         "transitions": [{"from": "Any", "to": "Shown", "trigger": "Fade"},
                         {"from": "Shown", "to": "Hidden", "bool": "Closed", "value": true}]}}],
       "children": [{"name": "Cover", "components": [{"type": "FakeAlpha"}],
                     "children": [{"name": "Tick", "active": false}]}]}]})");
    GameObject* panel = world.engine->Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->states.size(), 2u);
    const engine::AnimatorTrack& fade = animator->states[1].tracks[0];
    EXPECT_EQ(fade.ease, engine::Ease::OutQuad);
    // A start value of 0 has to be told apart from none given: the Shown fade says "from": 0, the
    // Hidden one has no "from" at all.
    EXPECT_TRUE(fade.hasFrom);
    EXPECT_FALSE(animator->states[0].tracks[0].hasFrom);
    EXPECT_EQ(animator->states[1].tracks[1].to, Vector3(2, 3, 1));
    EXPECT_EQ(animator->transitions[1].boolName, "Closed");
    EXPECT_TRUE(animator->unscaledTime);

    GameObject* cover = panel->FindChild("Cover");
    auto* alpha = cover->GetComponent<FakeAlpha>();
    // One frame lets the default state Hidden apply its fade to 0, giving the later fade a known
    // starting point.
    world.Frames(1);
    EXPECT_FLOAT_EQ(alpha->alpha, 0.0f);
    // Game time stops here, so whatever moves from now on proves that the animator runs on
    // unscaled time.
    world.engine->time().SetTimeScale(0.0f);
    animator->SetTrigger("Fade");
    // 0.25 s into the 0.5 s state: the fade has no duration of its own and is halfway, the scale
    // with its duration of 0.25 is done, and the Active track has passed its start at 0.1.
    world.Frames(15);
    // OutQuad at half time: 0.75.
    EXPECT_NEAR(alpha->alpha, 0.75f, 1e-4f);
    EXPECT_NEAR(cover->transform().localScale().y, 3.0f, 1e-4f);
    EXPECT_TRUE(cover->FindChild("Tick")->activeSelf());
    // Reaches 0.5 s, where the Event track starts. It lies exactly at the end of the state, so the
    // last moment must not be skipped.
    world.Frames(15);
    EXPECT_EQ(alpha->pokes, 1);
    // The transition out of Shown waits for Closed to be true. Hidden sets the fade within the
    // same single frame, as its track and state give no length.
    animator->SetBool("Closed", true);
    world.Frames(1);
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_FLOAT_EQ(alpha->alpha, 0.0f);

    // A copy plays on its own objects: the bound call goes to the copy's component.
    GameObject& copy = world.engine->Instantiate(*panel, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    auto* copyAlpha = copy.FindChild("Cover")->GetComponent<FakeAlpha>();
    copy.GetComponent<Animator>()->SetTrigger("Fade");
    world.Frames(31);
    EXPECT_EQ(copyAlpha->pokes, 1);
    EXPECT_EQ(alpha->pokes, 1);
    EXPECT_FLOAT_EQ(copyAlpha->alpha, 1.0f);
}

TEST_F(SceneDataTest, BadClipDataNamesThePlaceAndTheRestLoads) {
    // Has to exist before Load, because the messages are written while the scene is being read.
    engine::LogCapture log;
    Load(R"({"format": 1, "name": "Broken", "objects": [
      {"name": "A", "components": [{"type": "Animator", "fields": {
         "states": [
           {"name": "S", "lenght": 2, "tracks": [{"kind": "Spin"}, {"kind": "Fade", "ease": "Wobbly", "to": [1, 2]}]},
           {"tracks": []},
           "oops"],
         "transitions": [{"from": "S", "trigger": "Go"}]}},
         {"type": "PathCreator", "fields": {"type": "Bezier", "points": [[0, 0, 0], [1, 0, 0]]}}]}]})");
    // Each message gives the file and then the path to the faulty value by its index in the JSON.
    // The text "oops" is therefore reported as states/2, although the nameless state before it was
    // refused.
    const std::string at = "scene.json: /objects/0/components/0/fields/";
    EXPECT_TRUE(log.Contains(at + "states/0/lenght: unknown key 'lenght'"));
    EXPECT_TRUE(log.Contains(at + "states/0/tracks/0/kind: expected a track kind"));
    EXPECT_TRUE(log.Contains(at + "states/0/tracks/1/ease: unknown easing 'Wobbly'"));
    EXPECT_TRUE(log.Contains(at + "states/0/tracks/1/to: expected a number or an array of 3 numbers"));
    EXPECT_TRUE(log.Contains(at + "states/1: a state needs a name"));
    EXPECT_TRUE(log.Contains(at + "states/2: expected a state (an object)"));
    EXPECT_TRUE(log.Contains(at + "transitions/0: a transition needs a state to go to"));
    EXPECT_TRUE(
        log.Contains("scene.json: /objects/0/components/1/fields/type: expected Polyline or CatmullRom"));
    GameObject* a = world.engine->Find("A");
    ASSERT_NE(a, nullptr);
    // The track of unknown kind does nothing; the rest plays.
    world.Frames(5);
    // No defaultState is given, so the one usable state, S, has to be the one that plays.
    EXPECT_EQ(a->GetComponent<Animator>()->currentState(), "S");
    // Only the type was refused; the points are kept. Two points one unit apart measure 1 as a
    // polyline and as a spline, so the check does not depend on which type is used instead.
    EXPECT_EQ(a->GetComponent<engine::PathCreator>()->path().length(), 1.0f);
}

TEST_F(SceneDataTest, PathCreatorGivesItsPointsInWorldSpaceAndReportsChanges) {
    Load(R"({"format": 1, "name": "Showroom", "objects": [
      {"name": "Path", "position": [10, 0, 0], "rotation": [0, 90, 0], "components": [{"type": "PathCreator",
        "fields": {"points": [[0, 0, 0], [0, 0, 4], [3, 0, 4]], "type": "Polyline", "closed": true,
                   "pathUpdated": [{"target": "Listener", "component": "FakeAlpha", "method": "Poke"}]}}]},
      {"name": "Listener", "components": [{"type": "FakeAlpha"}]}]})");
    GameObject* object = world.engine->Find("Path");
    auto* creator = object->GetComponent<engine::PathCreator>();
    auto* listener = world.engine->Find("Listener")->GetComponent<FakeAlpha>();
    const engine::Path& path = creator->path();
    // Sides of 4 and 3 plus the closing diagonal of 5. Moving and turning the object leaves the
    // length as it is.
    EXPECT_NEAR(path.length(), 12.0f, 1e-4f);
    // Turned 90 degrees about y, local +z is world +x.
    const Vector3 second = path.GetPointAtDistance(4.0f);
    // Distance 4 is the second point, local (0, 0, 4). The turn makes it (4, 0, 0) and the
    // object's position adds 10.
    EXPECT_NEAR(second.x, 14.0f, 1e-4f);
    EXPECT_NEAR(second.z, 0.0f, 1e-4f);
    // Loading and the first reading of the path must not count as a change.
    EXPECT_EQ(listener->pokes, 0);

    int heard = 0;
    creator->AddChangeListener([&heard] { ++heard; });
    object->transform().SetPosition({0, 0, 0});
    // A move of the transform is noticed when a frame runs, and it reaches both the call bound in
    // the scene and the one added in code.
    world.Frames(1);
    EXPECT_EQ(listener->pokes, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_NEAR(creator->path().GetPointAtDistance(4.0f).x, 4.0f, 1e-4f);
    creator->SetPoints({{0, 0, 0}, {0, 0, 1}});
    // SetPoints reports at once, with no frame in between. The path is still closed, so one unit
    // out and one back give a length of 2.
    EXPECT_EQ(heard, 2);
    EXPECT_NEAR(creator->path().length(), 2.0f, 1e-4f);
    // Idle frames must not report the same change a second time.
    world.Frames(3);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(listener->pokes, 2);
}

} // namespace
