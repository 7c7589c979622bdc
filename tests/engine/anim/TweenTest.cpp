/*
 * Runs tweens in a small world stepped at 60 frames a second and compares transforms after exact
 * frame counts. Starting a tween returns a handle on which delay, easing, time source, link and
 * completion call are set, and the frames then drive it to its end. The tests fix the timing rules
 * to the frame: the end value is exact, the completion call comes once, and a tween that is killed
 * or loses its object stays silent. The last test covers a world built with AnimWorld(false),
 * where a tween jumps straight to its end.
 */
#include "engine/anim/Tween.h"

#include "AnimWorld.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using engine::Ease;
using engine::GameObject;
using engine::Quaternion;
using engine::Tween;
using engine::Vector3;

namespace {

// Degrees between two rotations; from the sine of the half angle, which keeps small angles precise.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // d is the turn from a to b. The length of its vector part is the sine of half the angle and
    // is the same for d and -d, which are one rotation, so the result is the shorter angle, from 0
    // to 180.
    const Quaternion d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    // Rounding can push the length just above 1, where asin would give NaN.
    const float s = std::min(1.0f, glm::length(Vector3(d.x, d.y, d.z)));
    return glm::degrees(2.0f * std::asin(s));
}

class TweenTest : public ::testing::Test {
protected:
    // Dereferences the lookup, so the engine must have a TweenSystem, as the fixture's world does.
    engine::TweenSystem& tweens() { return *world.engine->GetSubsystem<engine::TweenSystem>(); }
    AnimWorld world;
};

TEST_F(TweenTest, EachKindReachesItsEndExactlyAtItsDuration) {
    struct Case {
        const char* name;
        float duration;
        std::function<Tween(GameObject&)> start;
        std::function<bool(GameObject&)> atEnd;
    };
    // The two lambdas of the world rotation capture this by reference, so it has to outlive the
    // table.
    const Quaternion quarter = engine::QuaternionFromEuler({0, 0, 90});
    // Moves and scales are compared exactly, since the last step must set the target itself and
    // not a rounded blend. Rotations get a small tolerance. The two shakes have no target: they
    // must come back to where they started, (1, 0, 0) and no rotation.
    const Case cases[] = {
        {"move world", 1.0f,
         [](GameObject& o) {
             return Tween::Move(o, {5, 6, 7}, 1.0f);
         },
         [](GameObject& o) { return o.transform().position() == Vector3(5, 6, 7); }},
        {"move local", 0.5f,
         [](GameObject& o) {
             return Tween::MoveLocal(o, {1, 2, 3}, 0.5f);
         },
         [](GameObject& o) { return o.transform().localPosition() == Vector3(1, 2, 3); }},
        {"rotate world", 2.0f, [&](GameObject& o) { return Tween::Rotate(o, quarter, 2.0f); },
         [&](GameObject& o) { return AngleBetween(o.transform().rotation(), quarter) < 1e-3f; }},
        {"rotate to euler, local", 1.0f,
         [](GameObject& o) { return Tween::Rotate(o, Vector3(0, 45, 0), 1.0f, engine::TweenSpace::Local); },
         [](GameObject& o) {
             return AngleBetween(o.transform().localRotation(), engine::QuaternionFromEuler({0, 45, 0})) <
                    1e-3f;
         }},
        {"scale", 0.25f,
         [](GameObject& o) {
             return Tween::Scale(o, {2, 2, 2}, 0.25f);
         },
         [](GameObject& o) { return o.transform().localScale() == Vector3(2.0f); }},
        {"shake position", 0.45f,
         [](GameObject& o) { return Tween::ShakePosition(o, 0.45f, Vector3(5.0f), 5, 90.0f); },
         [](GameObject& o) { return o.transform().localPosition() == Vector3(1, 0, 0); }},
        {"shake rotation", 1.0f,
         [](GameObject& o) { return Tween::ShakeRotation(o, 1.0f, Vector3(0, 0, 30), 10, 45.0f, false); },
         [](GameObject& o) {
             return AngleBetween(o.transform().localRotation(), Quaternion(1, 0, 0, 0)) < 1e-4f;
         }},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps clocks and tweens from carrying over.
        AnimWorld local;
        // Under a moved parent, so world and local placements differ.
        GameObject& parent = local.Make("Parent");
        // The parent at x = -3 puts the object at world x = -2 and local x = 1. The world move to
        // (5, 6, 7) thus ends at local (8, 6, 7), and mixing up the two spaces would fail.
        parent.transform().SetPosition({-3, 0, 0});
        GameObject& object = local.Make("Object", &parent);
        object.transform().SetLocalPosition({1, 0, 0});
        int completions = 0;
        Tween tween = c.start(object).OnComplete([&completions] { ++completions; });
        // Rounds rather than truncates: 0.45 has no exact float form, and a product just under 27
        // would otherwise give 26 frames.
        const int frames = static_cast<int>(std::lround(c.duration * 60.0f));
        // Stops one frame short, where the tween must still be active and not yet at its end, so
        // finishing early fails as well as finishing late.
        local.Frames(frames - 1);
        EXPECT_TRUE(tween.IsActive()) << c.name;
        EXPECT_FALSE(c.atEnd(object)) << c.name;
        EXPECT_EQ(completions, 0) << c.name;
        local.Frames(1);
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_TRUE(c.atEnd(object)) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
        // Further frames must not repeat the completion call.
        local.Frames(10);
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenTest, RotationTurnsTheShortWay) {
    struct Case {
        float fromZ;
        float toZ;
        float halfwayZ;
    };
    // From 10 to 350 the short way is 20 degrees down through 0, so halfway is 0, not 180. From 0
    // to 270 it is 90 degrees backwards, so halfway is 315. The last row needs no wrap and passes
    // 90.
    for (const Case& c : {Case{10, 350, 0}, Case{350, 10, 0}, Case{0, 270, 315}, Case{30, 150, 90}}) {
        GameObject& object = world.Make("Spinner");
        object.transform().SetEulerAngles({0, 0, c.fromZ});
        Tween::Rotate(object, Vector3(0, 0, c.toZ), 1.0f).SetEase(Ease::Linear);
        world.Frames(30);
        // DeltaAngle compares round the circle: an angle read back as 359.99 is 0.01 from 0, not
        // almost 360.
        EXPECT_NEAR(engine::DeltaAngle(object.transform().eulerAngles().z, c.halfwayZ), 0.0f, 0.01f)
            << c.fromZ << " -> " << c.toZ;
        world.engine->Destroy(object);
        world.Frames(1);
    }
}

TEST_F(TweenTest, DefaultEasingIsOutQuadAndOthersCanBeChosen) {
    GameObject& a = world.Make("A");
    GameObject& b = world.Make("B");
    Tween::Move(a, {10, 0, 0}, 1.0f);
    Tween::Move(b, {10, 0, 0}, 1.0f).SetEase(Ease::InQuad);
    // Half the time. OutQuad gives 1 - 0.5 * 0.5 = 0.75 of the way, InQuad 0.5 * 0.5 = 0.25.
    world.Frames(30);
    EXPECT_NEAR(a.transform().position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(b.transform().position().x, 2.5f, 1e-3f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsTakenThen) {
    GameObject& object = world.Make("Camera");
    // 30 frames of delay, then 30 of movement.
    Tween tween = Tween::Move(object, {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    world.Frames(15);
    // Moved by someone else during the delay: the tween leaves from there.
    object.transform().SetPosition({4, 0, 0});
    world.Frames(15);
    EXPECT_NEAR(object.transform().position().x, 4.0f, 1e-3f);
    // Halfway from 4 to 10 is 7. A start value taken when the tween was made would give 5.
    world.Frames(15);
    EXPECT_NEAR(object.transform().position().x, 7.0f, 1e-3f);
    world.Frames(15);
    EXPECT_EQ(object.transform().position(), Vector3(10, 0, 0));
    EXPECT_FALSE(tween.IsActive());

    // No duration: the end at the next frame; a bad one counts as none.
    Tween::Move(object, {0, 0, 0}, 0.0f);
    Tween::Scale(object, {2, 2, 2}, NAN);
    world.Frames(1);
    EXPECT_EQ(object.transform().position(), Vector3(0.0f));
    EXPECT_EQ(object.transform().localScale(), Vector3(2.0f));
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroUnlessUnscaled) {
    GameObject& scaled = world.Make("Scaled");
    GameObject& unscaled = world.Make("Unscaled");
    Tween a = Tween::Move(scaled, {1, 0, 0}, 1.0f);
    Tween b = Tween::Move(unscaled, {1, 0, 0}, 1.0f).SetUnscaledTime();
    world.engine->time().SetTimeScale(0.0f);
    // Two seconds of real time, twice what the unscaled tween needs, while game time does not
    // advance.
    world.Frames(120);
    EXPECT_EQ(scaled.transform().position(), Vector3(0.0f));
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(unscaled.transform().position(), Vector3(1, 0, 0));
    EXPECT_FALSE(b.IsActive());
    world.engine->time().SetTimeScale(1.0f);
    // The scaled tween needs its full 60 frames now, so none of the stopped time may have counted.
    world.Frames(60);
    EXPECT_EQ(scaled.transform().position(), Vector3(1, 0, 0));
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, KillByHandleOrObjectWithOrWithoutCompleting) {
    GameObject& object = world.Make("Object");
    GameObject& other = world.Make("Other");
    int calls = 0;
    Tween move = Tween::Move(object, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    world.Frames(30);
    // Without the argument, Kill leaves the object where it is, at half of 10, and drops the
    // completion call.
    move.Kill();
    world.Frames(30);
    EXPECT_NEAR(object.transform().position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls, 0);
    // The handle is already dead, so asking for completion now must neither move the object nor
    // call back.
    move.Kill(true);
    EXPECT_EQ(calls, 0);

    Tween::Scale(object, {3, 3, 3}, 1.0f).OnComplete([&] { ++calls; });
    Tween::Rotate(object, Vector3(0, 90, 0), 1.0f);
    Tween survivor = Tween::Move(other, {1, 1, 1}, 1.0f);
    world.Frames(10);
    // Returns how many tweens it ended: the scale and the rotation. Both jump to their ends, but
    // only the scale has a completion call, so calls goes up by one. The tween on the other object
    // is untouched.
    EXPECT_EQ(Tween::Kill(object, true), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(object.transform().localScale(), Vector3(3.0f));
    EXPECT_EQ(tweens().activeCount(), 1);
    EXPECT_TRUE(survivor.IsActive());
    EXPECT_EQ(Tween::Kill(object), 0);
}

TEST_F(TweenTest, TweenOfADestroyedObjectOrLinkEndsSilently) {
    GameObject& doomed = world.Make("Doomed");
    GameObject& mover = world.Make("Mover");
    GameObject& owner = world.Make("Owner");
    auto* component = owner.AddComponent<FakeAlpha>();
    int calls = 0;
    Tween onDoomed = Tween::Move(doomed, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    // The link ties the tween to the life of a component on a third object. Destroying that
    // component ends the tween although the object being moved lives on.
    Tween linked =
        Tween::Move(mover, {1, 0, 0}, 0.5f).SetLink(component->lifetime()).OnComplete([&] { ++calls; });
    world.Frames(10);
    world.engine->Destroy(doomed);
    world.engine->Destroy(*component);
    world.Frames(1);
    EXPECT_FALSE(onDoomed.IsActive());
    EXPECT_FALSE(linked.IsActive());
    // Well past the 30 frames either tween would have needed, so a late completion or further
    // movement would show.
    world.Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(mover.transform().position().x, 1.0f);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, ACompletionCallChainsTheNextTweenFromTheNextFrame) {
    GameObject& object = world.Make("Ship");
    bool second = false;
    Tween::Move(object, {0, 1, 0}, 1.0f).OnComplete([&] {
        Tween::Move(object, {1, 1, 0}, 1.0f).OnComplete([&] { second = true; });
    });
    // The first tween ends in frame 60 and its call starts the second, whose first step is frame
    // 61 and last is frame 120. If it also stepped in the frame it was made, it would be done by
    // 119.
    world.Frames(119);
    EXPECT_FALSE(second);
    world.Frames(1);
    EXPECT_TRUE(second);
    EXPECT_EQ(object.transform().position(), Vector3(1, 1, 0));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesOutAndRepeatsWithTheSeed) {
    // Records the offset from the resting position after each of 60 frames, in a world of its own,
    // so two runs begin from the same state.
    auto run = [](std::vector<Vector3>& offsets) {
        AnimWorld local;
        GameObject& light = local.Make("PointLight");
        light.transform().SetPosition({2, 3, 4});
        Tween::ShakePosition(light, 1.0f, Vector3(5, 5, 0), 10, 90.0f);
        for (int i = 0; i < 60; ++i) {
            local.Frames(1);
            offsets.push_back(light.transform().position() - Vector3(2, 3, 4));
        }
    };
    std::vector<Vector3> first;
    std::vector<Vector3> again;
    run(first);
    run(again);
    // Exact equality: the shake may look random but has to repeat bit for bit.
    EXPECT_EQ(first, again);
    float largest = 0.0f;
    for (const Vector3& offset : first) {
        // The small margin covers the rounding from adding the offset to the position and
        // subtracting it again. An axis of strength 0 must not move at all.
        EXPECT_LE(std::abs(offset.x), 5.0f + 1e-4f);
        EXPECT_LE(std::abs(offset.y), 5.0f + 1e-4f);
        EXPECT_EQ(offset.z, 0.0f);
        largest = std::max(largest, glm::length(offset));
    }
    // Ten shakes; the first reaches 9/10 of the strength, the last ones a tenth.
    EXPECT_GT(largest, 3.0f);
    // Index 55 is frame 56, within the last of ten shakes of six frames each. A tenth of 5 is 0.5.
    EXPECT_LT(glm::length(first[55]), 0.5f + 1e-4f);
    EXPECT_EQ(first.back(), Vector3(0.0f));
}

TEST(TweenWithoutSystemTest, JumpsToTheEnd) {
    AnimWorld world(false);
    GameObject& object = world.Make("Object");
    // No frame runs in this test, so the end is reached during the Move call itself. Setting the
    // easing on the finished handle must still be harmless.
    Tween tween = Tween::Move(object, {3, 0, 0}, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(object.transform().position(), Vector3(3, 0, 0));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tween::Kill(object), 0);
}

} // namespace
