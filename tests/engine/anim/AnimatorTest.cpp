/*
 * Checks the Animator by building small state machines in code and stepping a headless engine
 * frame by frame. The helpers fill in tracks, states and transitions; a test puts them on an
 * object, runs a number of frames and compares the pose, alpha, state name or clock with values
 * worked out by hand. A frame lasts 1/60 s, so 15 frames are 0.25 s. The frame that takes a
 * transition also plays the first 1/60 s of the new state, which is why the counts come out even.
 */
#include "engine/anim/Animator.h"

#include "AnimWorld.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <optional>

using engine::Animator;
using engine::AnimatorState;
using engine::AnimatorTrack;
using engine::AnimatorTrackKind;
using engine::AnimatorTransition;
using engine::GameObject;
using engine::Vector3;

namespace {

// Without a start value hasFrom is false and the zero in from is a mere filler: the track then
// leaves from the pose it finds. A duration of 0 makes the track last as long as its state, as the
// half-second fades below rely on.
AnimatorTrack Track(AnimatorTrackKind kind, std::optional<Vector3> from, Vector3 to, std::string target = "",
                    float start = 0.0f, float duration = 0.0f) {
    AnimatorTrack track;
    track.kind = kind;
    track.hasFrom = from.has_value();
    track.from = from.value_or(Vector3(0.0f));
    track.to = to;
    track.target = std::move(target);
    track.start = start;
    track.duration = duration;
    return track;
}

// A fade needs one number, so the same value is put in all three components of the vector.
AnimatorTrack Fade(std::optional<float> from, float to) {
    return Track(AnimatorTrackKind::Fade, from ? std::optional<Vector3>(Vector3(*from)) : std::nullopt,
                 Vector3(to));
}

// A length of 0 serves for states that just rest, such as "Hidden" or "Idle".
AnimatorState State(std::string name, float length, std::vector<AnimatorTrack> tracks, bool loop = false) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    state.tracks = std::move(tracks);
    return state;
}

// A from of "Any" lets the transition leave whichever state is current, including the target
// itself, which then restarts.
AnimatorTransition OnTrigger(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    return t;
}

// Taken while the bool equals value, so a pair with true and false makes a state that is entered
// and left by one bool.
AnimatorTransition OnBool(std::string from, std::string to, std::string name, bool value) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.boolName = std::move(name);
    t.value = value;
    return t;
}

// With neither trigger nor bool, the transition waits for the end of the clip in from.
AnimatorTransition OnEnd(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

// A panel that starts hidden and fades in over 0.5 s on "FadeIn", out from wherever it is on "FadeOut".
struct FadingPanel {
    // "Hidden" stands first and no default state is named, so the animator starts there.
    explicit FadingPanel(AnimWorld& world, bool unscaled = false) {
        GameObject& object = world.Make("Panel");
        fader = object.AddComponent<FakeAlpha>();
        animator = object.AddComponent<Animator>();
        animator->unscaledTime = unscaled;
        animator->states = {State("Hidden", 0.0f, {Fade(0.0f, 0.0f)}),
                            State("FadeIn", 0.5f, {Fade(0.0f, 1.0f)}),
                            State("FadeOut", 0.5f, {Fade(std::nullopt, 0.0f)})};
        animator->transitions = {OnTrigger("Any", "FadeIn", "FadeIn"),
                                 OnTrigger("Any", "FadeOut", "FadeOut")};
    }
    FakeAlpha* fader;
    Animator* animator;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimWorld world;
};

TEST_F(AnimatorTest, TriggerFadesToTheTargetOverTheClipAndConsumesTheTrigger) {
    FadingPanel panel(world);
    // The first frame enters "Hidden", whose fade from 0 to 0 replaces the fader's initial alpha
    // of 1.
    world.Frames(1);
    EXPECT_EQ(panel.animator->currentState(), "Hidden");
    EXPECT_FLOAT_EQ(panel.fader->alpha, 0.0f);

    panel.animator->SetTrigger("FadeIn");
    world.Frames(15);
    EXPECT_EQ(panel.animator->currentState(), "FadeIn");
    EXPECT_FALSE(panel.animator->IsTriggerSet("FadeIn"));
    EXPECT_NEAR(panel.fader->alpha, 0.5f, 1e-4f);
    // 29 frames are 0.483 s of 0.5 s, so alpha is about 0.967; the 30th frame completes the fade.
    world.Frames(14);
    EXPECT_LT(panel.fader->alpha, 1.0f);
    world.Frames(1);
    EXPECT_FLOAT_EQ(panel.fader->alpha, 1.0f);
    EXPECT_NEAR(panel.animator->normalizedTime(), 1.0f, 1e-4f);

    // A fade with no start value leaves from where the alpha is: here half way into the fade-in.
    panel.animator->SetTrigger("FadeIn");
    world.Frames(15);
    panel.animator->SetTrigger("FadeOut");
    // The fade-out leaves from 0.5 and is half done after 0.25 s: 0.5 * (1 - 0.5) = 0.25.
    world.Frames(15);
    EXPECT_EQ(panel.animator->currentState(), "FadeOut");
    EXPECT_NEAR(panel.fader->alpha, 0.25f, 1e-4f);
    world.Frames(15);
    EXPECT_FLOAT_EQ(panel.fader->alpha, 0.0f);
}

TEST_F(AnimatorTest, TriggerRestartsTheStateItIsInAndWaitsWhileNoTransitionTakesIt) {
    FadingPanel panel(world);
    // "Again" leads from "FadeOut" to itself, and "FadeIn" can be taken in "Hidden" alone.
    panel.animator->transitions = {OnTrigger("Hidden", "FadeIn", "FadeIn"),
                                   OnTrigger("Any", "FadeOut", "FadeOut"),
                                   OnTrigger("FadeOut", "FadeOut", "Again")};
    panel.animator->Rebuild();
    world.Frames(1);
    panel.animator->SetTrigger("FadeOut");
    world.Frames(10);
    EXPECT_EQ(panel.animator->currentState(), "FadeOut");
    // "FadeIn" only leaves "Hidden": set now, it waits.
    panel.animator->SetTrigger("FadeIn");
    world.Frames(5);
    EXPECT_EQ(panel.animator->currentState(), "FadeOut");
    EXPECT_TRUE(panel.animator->IsTriggerSet("FadeIn"));
    panel.animator->SetTrigger("Again");
    world.Frames(1);
    // After 15 frames in the state its clock stood at 0.25 s. One frame after the restart it shows
    // 1/60 s, where without a restart it would be 16/60 s.
    EXPECT_NEAR(panel.animator->stateTime(), 1.0f / 60.0f, 1e-5f);
    panel.animator->ResetTrigger("FadeIn");
    EXPECT_FALSE(panel.animator->IsTriggerSet("FadeIn"));
}

TEST_F(AnimatorTest, BoolTransitionsHoldWhileTrueAndLeaveWhenFalse) {
    GameObject& counter = world.Make("StarObj");
    auto* animator = counter.AddComponent<Animator>();
    // The rest scale is 2 so that the test can tell a factor from an absolute size: the pulse's
    // peak of 1.5 must give 2 * 1.5 = 3.
    counter.transform().SetLocalScale(Vector3(2.0f));
    animator->states = {
        State("Idle", 0.0f, {}),
        State("Pulse", 0.4f, {Track(AnimatorTrackKind::Pulse, Vector3(1.0f), Vector3(1.5f))}, true),
        State("Done", 0.0f, {})};
    animator->transitions = {OnBool("Idle", "Pulse", "Play", true), OnBool("Pulse", "Idle", "Play", false)};
    world.Frames(3);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetBool("Play", true);
    EXPECT_TRUE(animator->GetBool("Play"));
    // Frame 1 enters the state and plays 1/60 s; 12 frames = 0.2 s, the pulse's peak.
    world.Frames(12);
    EXPECT_EQ(animator->currentState(), "Pulse");
    EXPECT_NEAR(counter.transform().localScale().x, 3.0f, 1e-3f);
    // The bool stays true: the loop goes on and is never restarted.
    world.Frames(36);
    EXPECT_EQ(animator->currentState(), "Pulse");
    EXPECT_NEAR(animator->stateTime(), 0.8f, 1e-4f);
    EXPECT_NEAR(counter.transform().localScale().x, 2.0f, 1e-3f);

    animator->SetBool("Play", false);
    world.Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("Play"));
    // A bool that was never set reads as false, which is also why "Idle" was not left at the
    // start.
    EXPECT_FALSE(animator->GetBool("NeverSet"));
}

TEST_F(AnimatorTest, ClipEndTransitionChainsStatesAndMovesRelativeToTheRestPose) {
    // The board's "UpDown": down 100 units in 0.25 s, back up in 0.25 s, a child hidden at 0.3 s, a call at
    // 0.4 s.
    GameObject& board = world.Make("LevelBoard");
    GameObject& page = world.Make("Page", &board);
    board.transform().SetLocalPosition({10, 20, 0});
    auto* animator = board.AddComponent<Animator>();
    AnimatorTrack hide = Track(AnimatorTrackKind::Active, std::nullopt, Vector3(0.0f), "Page", 0.3f);
    // What an Active track does is decided by this flag; the vector passed to Track has no part in
    // it.
    hide.active = false;
    AnimatorTrack call = Track(AnimatorTrackKind::Event, std::nullopt, Vector3(0.0f), "", 0.4f);
    int calls = 0;
    call.call.AddListener([&calls] { ++calls; });
    // The Move values are offsets from the rest position. The second track begins at 0.25 s with
    // the offset the first one ends on, so the board doesn't jump.
    animator->states = {
        State("Idle", 0.0f, {}),
        State("UpDown", 0.5f,
              {Track(AnimatorTrackKind::Move, Vector3(0.0f), Vector3(0, -100, 0), "", 0.0f, 0.25f),
               Track(AnimatorTrackKind::Move, Vector3(0, -100, 0), Vector3(0.0f), "", 0.25f, 0.25f), hide,
               call}),
        State("Rest", 0.0f, {})};
    animator->transitions = {OnTrigger("Any", "UpDown", "UpDown"), OnEnd("UpDown", "Rest")};
    world.Frames(1);

    animator->SetTrigger("UpDown");
    world.Frames(15);
    // At 0.25 s the offset is -100, and from the rest height of 20 that gives -80. The x of 10 is
    // kept.
    EXPECT_NEAR(board.transform().localPosition().y, -80.0f, 1e-3f);
    EXPECT_NEAR(board.transform().localPosition().x, 10.0f, 1e-5f);
    EXPECT_TRUE(page.activeSelf());
    // 19 frames are 0.317 s, past the hiding at 0.3 s but short of the call at 0.4 s. Six more
    // make 0.417 s, and the call has been made once.
    world.Frames(4);
    EXPECT_FALSE(page.activeSelf());
    EXPECT_EQ(calls, 0);
    world.Frames(6);
    EXPECT_EQ(calls, 1);
    // Frame 30 lands on the clip's end at 0.5 s: the last pose is applied while "UpDown" is still
    // current, and the next frame takes the transition to "Rest".
    world.Frames(5);
    EXPECT_NEAR(board.transform().localPosition().y, 20.0f, 1e-3f);
    EXPECT_EQ(animator->currentState(), "UpDown");
    world.Frames(1);
    EXPECT_EQ(animator->currentState(), "Rest");
    EXPECT_EQ(calls, 1);

    // After the clip the Animator lets go: other code may place the board.
    board.transform().SetLocalPosition({0, 0, 0});
    world.Frames(5);
    EXPECT_EQ(board.transform().localPosition(), Vector3(0.0f));
}

TEST_F(AnimatorTest, LoopingClipBeginsItsTracksAgainEachPass) {
    GameObject& highlight = world.Make("RtLtAnim");
    GameObject& arrow = world.Make("Arrow", &highlight);
    auto* animator = highlight.AddComponent<Animator>();
    AnimatorTrack call = Track(AnimatorTrackKind::Event, std::nullopt, Vector3(0.0f), "", 0.1f);
    int calls = 0;
    call.call.AddListener([&calls] { ++calls; });
    AnimatorTrack show = Track(AnimatorTrackKind::Active, std::nullopt, Vector3(0.0f), "Arrow", 0.0f);
    AnimatorTrack hide = Track(AnimatorTrackKind::Active, std::nullopt, Vector3(0.0f), "Arrow", 0.25f);
    hide.active = false;
    animator->states = {State("Blink", 0.5f, {call, show, hide}, true)};
    // Ten frames into each half second: 0.1 s of each pass has gone by.
    world.Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(arrow.activeSelf());
    world.Frames(10);
    EXPECT_FALSE(arrow.activeSelf());
    // 35 frames are 0.583 s, or 0.083 s into the second pass: the arrow is shown again, but the
    // call at 0.1 s is still to come.
    world.Frames(15);
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_EQ(calls, 1);
    // 135 frames are 2.25 s, with calls at 0.1, 0.6, 1.1, 1.6 and 2.1 s. The normalized time is
    // then 4.5, as it counts passes and isn't wrapped to 1.
    world.Frames(100);
    EXPECT_EQ(calls, 5);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), animator->stateTime() / 0.5f);
}

TEST_F(AnimatorTest, RotateTrackTurnsFromTheRestRotationAndCanMakeWholeTurns) {
    // A showroom wheel: one whole turn a second about its own z, on a wheel mounted at 30 degrees about y.
    GameObject& wheel = world.Make("Wheel");
    wheel.transform().SetLocalEulerAngles({0, 30, 0});
    auto* animator = wheel.AddComponent<Animator>();
    animator->states = {
        State("Spin", 1.0f, {Track(AnimatorTrackKind::Rotate, Vector3(0.0f), Vector3(0, 0, 360))}, true)};
    struct Case {
        int frames;
        float z;
    };
    // The frames add up on one wheel: after 15, 30, 60 and 65 frames it has turned 90, 180, 360
    // and 390 degrees, the last two equal to 0 and 30.
    for (const Case& c : {Case{15, 90}, Case{15, 180}, Case{30, 0}, Case{5, 30}}) {
        world.Frames(c.frames);
        // The rest rotation stands on the left so that the turn is about the wheel's own z; the
        // other order would turn it about the parent's.
        const engine::Quaternion expected =
            engine::QuaternionFromEuler({0, 30, 0}) * engine::QuaternionFromEuler({0, 0, c.z});
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(wheel.transform().localRotation(), expected)), 1.0f, 1e-5f) << c.z;
    }
}

TEST_F(AnimatorTest, RotateTrackFromThePoseItIsInTurnsTheShortWayToItsTarget) {
    // A ship's hull tilted down 8 degrees by a dive is told to tilt up 8: it passes through level, not upside
    // down. Cases by the pose it starts from and where it is halfway (degrees about z).
    struct Case {
        float startZ;
        float toZ;
        float halfwayZ;
    };
    for (const Case& c : {Case{-8, 8, 0}, Case{8, -8, 0}, Case{170, -170, 180}, Case{0, 90, 45}}) {
        SCOPED_TRACE(c.startZ);
        AnimWorld fresh;
        GameObject& hull = fresh.Make("Hull");
        auto* animator = hull.AddComponent<Animator>();
        animator->states = {State("Hold", 0.0f, {}),
                            State("Tilt", 1.0f, {Track(AnimatorTrackKind::Rotate, std::nullopt, Vector3(0, 0, c.toZ))})};
        animator->transitions = {OnTrigger("Any", "Tilt", "Tilt")};
        fresh.Frames(1);
        // The pose is set after "Hold" has been entered and before the trigger, so it is the one
        // "Tilt" finds when it starts. "Hold" has no tracks that could overwrite it.
        hull.transform().SetLocalEulerAngles({0, 0, c.startZ});
        animator->SetTrigger("Tilt");
        fresh.Frames(30);
        const engine::Quaternion expected = engine::QuaternionFromEuler({0, 0, c.halfwayZ});
        // The tolerance is wide but still tells a hull that never moved: 8 degrees away from level
        // the dot product falls short of 1 by 1 - cos(4 degrees), about 0.0024.
        EXPECT_NEAR(std::abs(glm::dot(hull.transform().localRotation(), expected)), 1.0f, 2e-3f);
    }
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndStateAndKeepsTriggersForLater) {
    FadingPanel panel(world);
    world.Frames(1);
    panel.animator->SetTrigger("FadeIn");
    world.Frames(15);
    panel.animator->SetEnabled(false);
    const float held = panel.fader->alpha;
    // A full second is twice the clip's length, so a disabled animator that still ran would have
    // reached alpha 1.
    world.Frames(60);
    EXPECT_FLOAT_EQ(panel.fader->alpha, held);
    EXPECT_NEAR(panel.animator->stateTime(), 0.25f, 1e-4f);
    panel.animator->SetTrigger("FadeOut");
    world.Frames(10);
    EXPECT_EQ(panel.animator->currentState(), "FadeIn");

    // Enabled again it goes on where it was: the waiting trigger is taken first.
    panel.animator->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(panel.animator->currentState(), "FadeOut");
    // With the frame above this makes 30 frames, the whole 0.5 s fade from the held 0.5 down to 0.
    world.Frames(29);
    EXPECT_FLOAT_EQ(panel.fader->alpha, 0.0f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesScaledAnimatorsButNotUnscaledOnes) {
    struct Case {
        bool unscaled;
        float alphaAfterHalfSecond;
    };
    for (const Case& c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
        AnimWorld local;
        FadingPanel panel(local, c.unscaled);
        local.Frames(1);
        local.engine->time().SetTimeScale(0.0f);
        panel.animator->SetTrigger("FadeIn");
        // Triggers are taken even at time scale 0. The scaled animator enters "FadeIn" but stays
        // on its first value, 0, while the unscaled one plays all 0.5 s.
        local.Frames(30);
        EXPECT_EQ(panel.animator->currentState(), "FadeIn") << "unscaled " << c.unscaled;
        EXPECT_FLOAT_EQ(panel.fader->alpha, c.alphaAfterHalfSecond) << "unscaled " << c.unscaled;
        local.engine->time().SetTimeScale(1.0f);
        local.Frames(30);
        EXPECT_FLOAT_EQ(panel.fader->alpha, 1.0f) << "unscaled " << c.unscaled;
    }
}

TEST_F(AnimatorTest, FadeReachesTargetsBelowAnObjectWithoutOne) {
    // The cover has no alpha of its own, so the fade goes to both children; 12 frames are the
    // clip's full 0.2 s.
    GameObject& cover = world.Make("Cover");
    auto* a = world.Make("A", &cover).AddComponent<FakeAlpha>();
    auto* b = world.Make("B", &cover).AddComponent<FakeAlpha>();
    auto* animator = cover.AddComponent<Animator>();
    animator->states = {State("Show", 0.2f, {Fade(0.0f, 0.8f)})};
    world.Frames(12);
    EXPECT_FLOAT_EQ(a->alpha, 0.8f);
    EXPECT_FLOAT_EQ(b->alpha, 0.8f);
}

TEST_F(AnimatorTest, BadDataIsLoggedOnceAndSkipped) {
    // Created before the animator, so that messages logged while it is set up are captured too.
    engine::LogCapture log;
    GameObject& object = world.Make("Odd");
    auto* animator = object.AddComponent<Animator>();
    animator->defaultState = "Nowhere";
    animator->states = {
        State("A", 0.5f,
              {Track(AnimatorTrackKind::Move, std::nullopt, Vector3(1.0f), "Missing"), Fade(0.0f, 1.0f)})};
    animator->transitions = {OnTrigger("Any", "Ghost", "Go"), OnEnd("Any", "A")};
    animator->SetTrigger("Typo");
    animator->SetTrigger("Typo");
    animator->SetTrigger("Go");
    animator->Play("Nope");
    // 40 frames run past the end of the 0.5 s clip, where the transition from "Any" without a
    // condition would be taken if it weren't skipped.
    world.Frames(40);
    EXPECT_EQ(animator->currentState(), "A");
    EXPECT_TRUE(log.Contains("no state 'Nowhere'; starting in 'A'", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no child 'Missing' for a Move track of state 'A'"));
    EXPECT_TRUE(log.Contains("nothing on 'Odd' can fade"));
    EXPECT_TRUE(log.Contains("unknown state 'Ghost'"));
    EXPECT_TRUE(log.Contains("from any state to 'A' has no trigger or bool"));
    EXPECT_TRUE(log.Contains("no state 'Nope' to play"));
    int typoLines = 0;
    for (const engine::LogLine& line : log.Lines()) {
        // The comparison adds 1 for a line that names the trigger; two SetTrigger calls must leave
        // one such line.
        typoLines += line.text.find("'Typo'") != std::string::npos;
    }
    EXPECT_EQ(typoLines, 1);
}

} // namespace
