/*
 * Runs coroutines on a Probe's object and follows them through the texts they append to a shared
 * list. A coroutine runs at once up to its first wait, and after that only Tick or RunFrames moves
 * it on. The tests cover scaled and real time, waits for frames and conditions, nested routines,
 * and the ways a routine ends early.
 */
#include "Probe.h"

#include <gtest/gtest.h>

using engine::Routine;

namespace {

class RoutineTest : public ::testing::Test, public EngineFixture {
protected:
    // Initialised after the base classes, so the engine already exists when the object is made.
    Probe& owner = *engine->CreateGameObject("owner").AddComponent<Probe>();
    std::vector<std::string> steps;

};

// The list is taken by reference and used again after the wait, so it has to outlive the routine.
// The fixture's member does.
Routine Scaled(std::vector<std::string>& steps) {
    steps.push_back("begin");
    co_await engine::WaitForSeconds(1.0f);
    steps.push_back("after 1 s");
}

Routine Realtime(std::vector<std::string>& steps) {
    co_await engine::WaitForSecondsRealtime(0.5f);
    steps.push_back("after 0.5 real s");
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsDoNot) {
    owner.StartCoroutine(Scaled(steps));
    owner.StartCoroutine(Realtime(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    engine->time().SetTimeScale(0.0f);
    // 120 frames of 1/60 s are two real seconds, enough for the real wait of 0.5 s. Scaled time
    // stays at exactly zero, so the other wait makes no progress.
    for (int i = 0; i < 120; ++i) {
        engine->Tick(1.0 / 60.0);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "after 0.5 real s"}));
    EXPECT_EQ(engine->time().time(), 0.0);
    engine->time().SetTimeScale(1.0f);
    // 59 frames add up to about 0.983 s, just short of the second that is waited for. The 60th
    // frame completes it, which also shows that the frozen frames did not count.
    for (int i = 0; i < 59; ++i) {
        engine->Tick(1.0 / 60.0);
    }
    EXPECT_EQ(steps.size(), 2u);
    engine->Tick(1.0 / 60.0);
    EXPECT_EQ(steps.back(), "after 1 s");
}

Routine Frames(std::vector<std::string>& steps, engine::Engine& engine) {
    co_await engine::NextFrame();
    steps.push_back("frame " + std::to_string(engine.time().frameCount()));
    co_await engine::WaitForEndOfFrame();
    steps.push_back("end of frame " + std::to_string(engine.time().frameCount()));
}

// One frame has passed before the start, so the next one is number 2. Both waits end within it,
// the second after the frame's work.
TEST_F(RoutineTest, FrameWaitsResumeInTheNextFrameAndAtItsEnd) {
    engine->Tick(0.01);
    owner.StartCoroutine(Frames(steps, *engine));
    EXPECT_TRUE(steps.empty());
    engine->Tick(0.01);
    EXPECT_EQ(steps, (std::vector<std::string>{"frame 2", "end of frame 2"}));
}

Routine Inner(std::vector<std::string>& steps) {
    co_await engine::WaitForSeconds(0.1f);
    steps.push_back("inner done");
}

Routine Outer(std::vector<std::string>& steps, bool& flag) {
    // Awaiting another routine suspends this one until the inner routine has finished, so "inner
    // done" always precedes "outer resumed".
    co_await Inner(steps);
    steps.push_back("outer resumed");
    // The condition is asked again as frames pass. It refers to the caller's variable, which must
    // live as long as the routine waits.
    co_await engine::WaitUntil([&flag] { return flag; });
    steps.push_back("flag seen");
}

TEST_F(RoutineTest, AwaitingARoutineAndAConditionWorksInOrder) {
    bool flag = false;
    owner.StartCoroutine(Outer(steps, flag));
    engine->RunFrames(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner done", "outer resumed"}));
    flag = true;
    engine->RunFrames(1);
    EXPECT_EQ(steps.back(), "flag seen");
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenStoppedDeactivatedOrDestroyed) {
    auto stopped = owner.StartCoroutine(Scaled(steps));
    owner.StopCoroutine(stopped);
    EXPECT_FALSE(engine->routines().IsRunning(stopped));

    owner.StartCoroutine(Scaled(steps));
    // Deactivating ends the object's routines immediately, without a Tick. Activating it again
    // doesn't resume them, as the final count shows.
    owner.gameObject().SetActive(false);
    EXPECT_EQ(engine->routines().runningCount(), 0u);
    owner.gameObject().SetActive(true);

    owner.StartCoroutine(Scaled(steps));
    engine->Destroy(owner.gameObject());
    engine->RunFrames(100);
    EXPECT_EQ(engine->routines().runningCount(), 0u);
    // None of the three routines got past its wait of one second, although 100 frames went by.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "after 1 s"), 0);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithALogLine) {
    engine::LogCapture log;
    owner.gameObject().SetActive(false);
    // The refusal shows in the returned handle, which is not valid, so a caller can detect it
    // without reading the log.
    EXPECT_FALSE(owner.StartCoroutine(Scaled(steps)).valid());
    EXPECT_TRUE(log.Contains("inactive"));
}

}
