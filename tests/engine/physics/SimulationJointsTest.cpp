/*
 * Checks hinges and configurable joints by stepping a simulation and measuring where the bodies
 * end up. Tests build bodies with the fixture's helpers, create joints, where an id of 0 means
 * refusal, and compare positions or angles about z with what the joint allows. Passing 0 as the
 * second body ties the first one to the world. Tolerances leave room for solver error.
 */
#include "SimulationFixture.h"

#include <cmath>

namespace engine::test {
namespace {

// Rotates the body-space point first, then adds the body's position. For an unturned bar at (0.5,
// 0, 0), local (-0.5, 0, 0) gives the origin.
Vector3 WorldPoint(const PhysicsSimulation& sim, BodyId body, const Vector3& local) {
    const Pose pose = sim.bodyPose(body);
    return pose.position + pose.rotation * local;
}

/// Turn about world z in degrees, for bodies held in the x-y plane.
float TurnZ(const Quaternion& q) {
    // A pure z turn by a has z = sin(a/2) and w = cos(a/2), hence the doubling: -30 degrees is
    // stored as z = -0.26, w = 0.97, atan2 gives -15 and the result is -30.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

class JointTest : public SimulationTest {
protected:
    /// A 1 m bar lying along +x from `start`.
    BodyId Bar(const Vector3& start) {
        return Box(start + Vector3(0.5f, 0.0f, 0.0f), Vector3(0.5f, 0.1f, 0.1f));
    }

    static HingeSettings HingeAtLeftEnd() {
        HingeSettings hinge;
        // In the bar's own frame: half its 1 m length to the left of its centre, which is the
        // `start` passed to Bar().
        hinge.anchor = Vector3(-0.5f, 0.0f, 0.0f);
        hinge.axis = Vector3(0.0f, 0.0f, 1.0f);
        return hinge;
    }
};

TEST_F(JointTest, HingeHoldsTwoBodiesTogetherUntilRemoved) {
    const BodyId upper = Bar(Vector3(0.0f));
    const BodyId lower = Bar(Vector3(1.0f, 0.0f, 0.0f));
    ASSERT_NE(sim.CreateHinge(upper, 0, HingeAtLeftEnd()), 0u);
    const JointId elbow = sim.CreateHinge(lower, upper, HingeAtLeftEnd());
    ASSERT_NE(elbow, 0u);
    float largestGap = 0.0f;
    float largestOffAxis = 0.0f;
    for (int i = 0; i < 100; ++i) {
        sim.Step(kStep);
        // The upper hinge was made at the world origin, so the distance of that end from the
        // origin is the gap itself.
        largestGap = std::max(largestGap, glm::length(WorldPoint(sim, upper, Vector3(-0.5f, 0.0f, 0.0f))));
        largestGap = std::max(largestGap, glm::distance(WorldPoint(sim, upper, Vector3(0.5f, 0.0f, 0.0f)),
                                                        WorldPoint(sim, lower, Vector3(-0.5f, 0.0f, 0.0f))));
        const Vector3 axis = sim.bodyPose(lower).rotation * Vector3(0.0f, 0.0f, 1.0f);
        // 1 minus the cosine of the tilt: 1e-4 allows about 0.8 degrees away from world z.
        largestOffAxis = std::max(largestOffAxis, 1.0f - axis.z);
    }
    EXPECT_LT(largestGap, 0.015f) << "both hinges hold their anchors together";
    EXPECT_LT(largestOffAxis, 1e-4f) << "turns about the hinge axis only";
    EXPECT_LT(sim.bodyPose(lower).position.y, -0.5f) << "the double pendulum swung down";

    sim.DestroyJoint(elbow);
    EXPECT_FALSE(sim.JointExists(elbow));
    Simulate(1.0f);
    EXPECT_GT(glm::distance(WorldPoint(sim, upper, Vector3(0.5f, 0.0f, 0.0f)),
                            WorldPoint(sim, lower, Vector3(-0.5f, 0.0f, 0.0f))),
              0.5f)
        << "the freed body falls away";
}

TEST_F(JointTest, HingeLimitsStopTheSwing) {
    // Hung from its left end, the bar swings down: a negative turn about +z, stopped by the low limit.
    const JointLimits cases[] = {{-30.0f, 5.0f}, {-5.0f, 30.0f}};
    float z = 0.0f;
    for (const JointLimits& limits : cases) {
        const BodyId bar = Bar(Vector3(0.0f, 0.0f, z));
        // Earlier bars stay in the simulation, so each new one goes 2 m further along z, clear of
        // them.
        z += 2.0f;
        HingeSettings hinge = HingeAtLeftEnd();
        hinge.useLimits = true;
        hinge.limits = limits;
        const JointId joint = sim.CreateHinge(bar, 0, hinge);
        float lowest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            sim.Step(kStep);
            lowest = std::min(lowest, TurnZ(sim.bodyPose(bar).rotation));
        }
        const float rest = TurnZ(sim.bodyPose(bar).rotation);
        // Overshoot may reach 2.5 degrees past the limit, -32.5 in the first case; the resting
        // angle is held tighter, to 2.
        EXPECT_GT(lowest, limits.min - 2.5f) << limits.min << ".." << limits.max;
        EXPECT_NEAR(rest, limits.min, 2.0f) << "it hangs on the low limit";
        EXPECT_NEAR(sim.hingeAngle(joint), rest, 1.0f) << "the owner's turn about the axis";
    }
}

TEST_F(JointTest, JointSurvivesABodyRebuild) {
    const BodyId bar = Bar(Vector3(0.0f));
    sim.CreateHinge(bar, 0, HingeAtLeftEnd());
    // Ten steps turn the bar, so the shape is added in a pose other than the one the hinge was
    // created in.
    Simulate(0.2f);
    // A weight at the far end moves the centre of mass; the hinge stays where it was.
    ShapeSettings weight;
    weight.type = ShapeType::Sphere;
    weight.radius = 0.3f;
    weight.localPose.position = Vector3(0.5f, 0.0f, 0.0f);
    sim.AddShape(bar, weight);
    Simulate(1.0f);
    EXPECT_LT(glm::length(WorldPoint(sim, bar, Vector3(-0.5f, 0.0f, 0.0f))), 0.02f);
}

struct DriveCase {
    ConfigurableJointMotion motion;
    Vector3 target;
    // Where the body should settle: at the target if x is free, at the 0.2 limit if limited, at
    // the start if locked.
    float expectedX;
};

TEST_F(JointTest, ConfigurableSpringPullsTowardsTheTarget) {
    const DriveCase cases[] = {
        {ConfigurableJointMotion::Free, Vector3(0.5f, 0.0f, 0.0f), 0.5f},
        {ConfigurableJointMotion::Free, Vector3(-0.3f, 0.0f, 0.0f), -0.3f},
        {ConfigurableJointMotion::Limited, Vector3(0.5f, 0.0f, 0.0f), 0.2f},
        {ConfigurableJointMotion::Locked, Vector3(0.5f, 0.0f, 0.0f), 0.0f},
    };
    float z = 0.0f;
    for (const DriveCase& c : cases) {
        const BodyId hips = Box(Vector3(0.0f, 0.0f, z), Vector3(0.2f));
        ConfigurableSettings settings;
        settings.linearMotion = {c.motion, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked};
        settings.linearLimit = 0.2f;
        settings.drives[0] = {200.0f, 20.0f};
        settings.targetPosition = c.target;
        const JointId joint = sim.CreateConfigurable(hips, 0, settings);
        ASSERT_NE(joint, 0u);
        Simulate(3.0f);
        const Vector3 p = sim.bodyPose(hips).position;
        EXPECT_NEAR(p.x, c.expectedX, 0.02f) << "motion " << static_cast<int>(c.motion);
        EXPECT_NEAR(p.y, 0.0f, 0.01f) << "the locked y axis holds against gravity";
        EXPECT_NEAR(p.z, z, 0.01f);
        z += 2.0f;
    }
}

TEST_F(JointTest, ConfigurableTargetMovesAtRunTimeRelativeToTheConnectedBody) {
    sim.SetGravity(Vector3(0.0f));
    const BodyId chassis = Box(Vector3(0.0f), Vector3(1.0f, 0.2f, 0.2f), 10.0f);
    const BodyId hips = Box(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.2f), 1.0f);
    ConfigurableSettings settings;
    settings.linearMotion = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                             ConfigurableJointMotion::Locked};
    settings.drives[0] = {300.0f, 30.0f};
    settings.drives[1] = {300.0f, 30.0f};
    const JointId joint = sim.CreateConfigurable(hips, chassis, settings);
    sim.SetJointTargetPosition(joint, Vector3(-0.4f, 0.2f, 0.0f));
    Simulate(3.0f);
    // The pull turns the chassis too: the target lies in its frame.
    const Pose frame = sim.bodyPose(chassis);
    // Gravity is off and the chassis is free to move, so the offset is turned back into its frame.
    // The bodies start (0, 1, 0) apart and the target adds (-0.4, 0.2, 0), which makes (-0.4, 1.2,
    // 0).
    const Vector3 offset = glm::inverse(frame.rotation) * (sim.bodyPose(hips).position - frame.position);
    EXPECT_NEAR(offset.x, -0.4f, 0.02f);
    EXPECT_NEAR(offset.y, 1.2f, 0.02f);
    sim.DestroyJoint(joint);
    sim.SetVelocity(hips, Vector3(0.0f, 3.0f, 0.0f));
    Simulate(1.0f);
    // From about 1.2 m, 3 m/s for a second makes roughly 4.2 m; a remaining spring would pull it
    // back towards 1.2.
    EXPECT_GT(sim.bodyPose(hips).position.y - sim.bodyPose(chassis).position.y, 3.0f) << "free once removed";
}

TEST_F(JointTest, DestroyingABodyRemovesItsJoints) {
    const BodyId upper = Bar(Vector3(0.0f));
    const BodyId lower = Bar(Vector3(1.0f, 0.0f, 0.0f));
    const JointId top = sim.CreateHinge(upper, 0, HingeAtLeftEnd());
    const JointId elbow = sim.CreateHinge(lower, upper, HingeAtLeftEnd());
    Simulate(0.2f);
    sim.DestroyBody(upper);
    EXPECT_FALSE(sim.JointExists(top));
    // The destroyed body was the connected one here, so joints must be found from either side.
    EXPECT_FALSE(sim.JointExists(elbow));
    Simulate(0.5f);
    EXPECT_LT(sim.velocity(lower).y, -3.0f) << "falls freely";
    // A hinge from a body to itself is refused with id 0.
    EXPECT_EQ(sim.CreateHinge(lower, lower, HingeSettings{}), 0u);
}

}
}
