/*
 * Tests how a follower turns a travelled distance into a place on a path, and a place back into a
 * distance. The fixture builds a closed square and a stationary rider; each test then sets the
 * follower's fields directly and steps frames to see the result. Setting a distance and stepping
 * once moves the rider even while it is not running, which several tests rely on.
 */
#include "game/menus/PathFollower.h"

#include "MenusWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PathCreator.h"

namespace {

using game::PathFollower;

// A square loop of 40 m side and a follower on it, built in code.
class PathFollowerTest : public MenusWorld {
protected:
    PathFollowerTest() {
        engine::GameObject& track = engine->CreateGameObject("Track");
        path = track.AddComponent<engine::PathCreator>();
        // The corners lie at distances 0, 40, 80 and 120, and the closing side brings the loop to
        // 160. The expected values below follow from this.
        path->SetPoints({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}});
        path->closed = true;
        engine::GameObject& rider = engine->CreateGameObject("Rider");
        anim = rider.AddComponent<engine::Animator>();
        follower = rider.AddComponent<PathFollower>();
        follower->path = path;
        follower->anim = anim;
        Step(1);
    }
    engine::Vector3 Where() { return follower->transform().position(); }

    engine::PathCreator* path = nullptr;
    engine::Animator* anim = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, RunsAtItsSpeedInScaledTimeWithItsAnimationOnlyWhileRunning) {
    EXPECT_FALSE(follower->isRun);
    EXPECT_FALSE(anim->enabled());
    follower->isRun = true;
    Simulate(1.0);
    EXPECT_NEAR(follower->distanceTravelled, 5.0f, 0.1f) << "5 m/s by default";
    EXPECT_TRUE(anim->enabled());
    // The first side runs along x from the origin, so x equals the distance up to 40.
    EXPECT_NEAR(Where().x, follower->distanceTravelled, 1e-3f);
    EXPECT_NEAR(glm::dot(follower->transform().forward(), engine::Vector3(1, 0, 0)), 1.0f, 1e-3f)
        << "turned along the path";
    engine->time().SetTimeScale(0.0f);
    const float held = follower->distanceTravelled;
    Simulate(0.5);
    EXPECT_EQ(follower->distanceTravelled, held);
    engine->time().SetTimeScale(1.0f);
    follower->isRun = false;
    Step(1);
    EXPECT_FALSE(anim->enabled());
}

TEST_F(PathFollowerTest, EndOfPathLoopsStopsOrReverses) {
    struct Case {
        engine::EndOfPathInstruction end;
        float distance;
        engine::Vector3 at;
    };
    // 170 is 10 past the 160 m loop. Loop wraps to 10 on the first side, Stop holds at 160, which
    // is the start corner, and Reverse goes back to 150, on the closing side 10 m short of the
    // origin.
    const Case cases[] = {{engine::EndOfPathInstruction::Loop, 170.0f, {10, 0, 0}},
                          {engine::EndOfPathInstruction::Stop, 170.0f, {0, 0, 0}},
                          {engine::EndOfPathInstruction::Reverse, 170.0f, {0, 0, 10}}};
    for (const Case& c : cases) {
        follower->endOfPathInstruction = c.end;
        follower->distanceTravelled = c.distance;
        Step(1);
        EXPECT_NEAR(glm::distance(Where(), c.at), 0.0f, 1e-3f) << static_cast<int>(c.end);
    }
}

TEST_F(PathFollowerTest, OnPathChangedTakesTheClosestPointAndTheClosingPointAsTheStart) {
    // The point is off the path; the nearest one is (12, 0, 0) on the first side, hence 12.
    follower->transform().SetPosition({12, 3, -2});
    follower->OnPathChanged();
    EXPECT_NEAR(follower->distanceTravelled, 12.0f, 1e-3f);

    // Round a closed path under Stop it parks at the end, which is the start: shown again it goes round
    // again.
    follower->endOfPathInstruction = engine::EndOfPathInstruction::Stop;
    follower->distanceTravelled = 200.0f;
    Step(1);
    follower->OnPathChanged();
    EXPECT_EQ(follower->distanceTravelled, 0.0f);

    // A moved path moves the follower's distance with it.
    follower->distanceTravelled = 20.0f;
    // This frame places the rider at (20, 0, 0); the new distance is found from that position.
    Step(1);
    // The start moves to x = -10, so x = 20 is now 30 along. No call to OnPathChanged is made
    // here: setting the points has to reach the follower by itself.
    path->SetPoints({{-10, 0, 0}, {30, 0, 0}, {30, 0, 40}, {-10, 0, 40}});
    EXPECT_NEAR(follower->distanceTravelled, 30.0f, 1e-3f);
}

TEST_F(PathFollowerTest, WithoutAPathItLeavesTheObjectAlone) {
    follower->path = nullptr;
    follower->isRun = true;
    follower->transform().SetPosition({3, 4, 5});
    Simulate(0.5);
    EXPECT_EQ(Where(), engine::Vector3(3, 4, 5));
    follower->OnPathChanged();
    EXPECT_EQ(follower->distanceTravelled, 0.0f);
}

}
