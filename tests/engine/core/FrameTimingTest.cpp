/*
 * Feeds Tick chosen frame lengths and checks the fixed steps and clocks that result. Scaled frame
 * time piles up, and each 0.02 s of it gives one FixedUpdate, which StepCounter counts: 10 frames
 * of 0.02 s at half speed make 0.1 s, so 5 steps.
 */
#include "Probe.h"

#include <gtest/gtest.h>

namespace {

class FrameTimingTest : public ::testing::Test, public EngineFixture {};

struct StepCounter : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(FrameTimingTest, PhysicsStepsComeFromTheAccumulatedScaledTime) {
    struct Case {
        double frame;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0 / 60.0, 60, 1.0f, 50},  // 60 fps: 50 steps a second
        {1.0 / 30.0, 30, 1.0f, 50},
        {0.02, 10, 0.5f, 5},
        {1.0 / 60.0, 60, 0.0f, 0},   // paused: no steps at all
        {2.0, 1, 1.0f, 16},          // a stall counts at most 1/3 s
    };
    for (const Case& c : cases) {
        auto* counter = engine->CreateGameObject("counter").AddComponent<StepCounter>();
        engine->time().SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) {
            engine->Tick(c.frame);
        }
        EXPECT_EQ(counter->steps, c.expectedSteps) << "frame " << c.frame << " scale " << c.timeScale;
        engine->Destroy(counter->gameObject());
        // A frame of no length follows the Destroy without adding time that the next case would
        // count.
        engine->Tick(0.0);
    }
}

TEST_F(FrameTimingTest, ClocksAdvanceScaledAndUnscaled) {
    engine->time().SetTimeScale(0.5f);
    engine->Tick(0.1);
    EXPECT_FLOAT_EQ(engine->time().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine->time().unscaledDeltaTime(), 0.1f);
    EXPECT_DOUBLE_EQ(engine->time().unscaledTime(), 0.1);
    EXPECT_EQ(engine->time().frameCount(), 1);
    // A negative scale becomes 0, so scaled time can stand still but not run backwards.
    engine->time().SetTimeScale(-3.0f);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
}

}
