/*
 * Checks the easing curves in two ways: rules that hold for the whole enumeration, run in a loop
 * over its values, and hand-worked points that tell one curve's shape from another's. Names are
 * converted both ways in the same loop.
 */
#include "engine/anim/Easing.h"

#include <gtest/gtest.h>
#include <string>

using engine::Ease;

namespace {

// Relies on OutElastic being the last value and on numbering from 0 without gaps; a curve added
// after it would go untested.
constexpr int kEaseCount = static_cast<int>(Ease::OutElastic) + 1;

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        const std::string name(engine::EaseName(ease));
        EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f) << name;
        EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(engine::Evaluate(ease, 2.0f), 1.0f) << name;
        // Continuous at the ends: no curve jumps just inside them.
        EXPECT_NEAR(engine::Evaluate(ease, 1e-4f), 0.0f, 0.01f) << name;
        EXPECT_NEAR(engine::Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.01f) << name;
        EXPECT_EQ(engine::EaseFromName(name), ease);
    }
    // Names are matched with their case, and an unknown one gives an empty result.
    EXPECT_EQ(engine::EaseFromName("outquad"), std::nullopt);
}

TEST(EasingTest, CurvesHaveTheirShapeAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo at 0.5 is 2 to the
    // power -5, or 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " at " << c.t;
    }
    // Back curves overshoot; Out* curves lead In* curves.
    EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(engine::Evaluate(Ease::OutElastic, 0.2f), 1.0f);
}

} // namespace
