/*
 * Runs hinge and configurable joints through the engine's frame loop and checks the poses that
 * come out. Objects are built from a collider, a Rigidbody and a joint, frames are run, and then
 * transforms are compared with where the joint should have kept them. The helpers share one
 * geometry: a bar's origin is its middle, so its ends lie at local x -0.5 and 0.5. Joint state is
 * read through holds() and only after frames have run, since the joint is made while the world
 * runs.
 */
#include "WorldFixture.h"

namespace engine::test {
namespace {

/// A 1 m bar along +x starting at `start`, with a Rigidbody.
GameObject& Bar(Engine& engine, const std::string& name, const Vector3& start) {
    GameObject& bar = engine.CreateGameObject(name);
    bar.transform().SetPosition(start + Vector3(0.5f, 0.0f, 0.0f));
    bar.AddComponent<BoxCollider>()->size = Vector3(1.0f, 0.2f, 0.2f);
    bar.AddComponent<Rigidbody>();
    return bar;
}

HingeJoint& HingeAtLeftEnd(GameObject& bar, Rigidbody* connected) {
    auto* hinge = bar.AddComponent<HingeJoint>();
    hinge->connectedBody = connected;
    hinge->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
    return *hinge;
}

// Distance in world space between the right end of `upper` and the left end of `lower`. Bars
// started at x 0 and x 1 both put that point at x 1, so the gap begins at 0 and any growth is
// joint error.
float Gap(GameObject& upper, GameObject& lower) {
    return glm::distance(upper.transform().TransformPoint(Vector3(0.5f, 0.0f, 0.0f)),
                         lower.transform().TransformPoint(Vector3(-0.5f, 0.0f, 0.0f)));
}

TEST_F(WorldTest, HingeHoldsUntilItsComponentIsDestroyed) {
    GameObject& upper = Bar(*engine, "Upper", Vector3(0.0f));
    GameObject& lower = Bar(*engine, "Lower", Vector3(1.0f, 0.0f, 0.0f));
    HingeAtLeftEnd(upper, nullptr);
    HingeJoint& elbow = HingeAtLeftEnd(lower, upper.GetComponent<Rigidbody>());
    float largest = 0.0f;
    float lowest = 0.0f;
    // The gap is sampled after each frame, because a joint that stretches in mid-swing could be
    // closed again by the end.
    for (int i = 0; i < 60; ++i) {
        engine->RunFrames(1);
        largest = std::max(largest, Gap(upper, lower));
        lowest = std::min(lowest, lower.transform().position().y);
    }
    EXPECT_TRUE(elbow.holds());
    EXPECT_LT(largest, 0.015f);
    EXPECT_LT(lowest, -0.8f) << "it swung down";
    EXPECT_NE(elbow.angle(), 0.0f);

    // After the following frames `elbow` refers to a destroyed component, so the check below asks
    // the object by type and leaves the reference alone.
    engine->Destroy(elbow);
    Seconds(1.0f);
    EXPECT_EQ(lower.GetComponent<HingeJoint>(), nullptr);
    EXPECT_GT(Gap(upper, lower), 0.5f) << "the bodies fly free";
}

TEST_F(WorldTest, JointWaitsForItsBodiesAndForgetsALostOne) {
    LogCapture log;
    // Echo is turned back on by the last line. Only EXPECT checks are used here, so a failed check
    // still reaches it.
    Log::SetEcho(false);
    GameObject& lonely = engine->CreateGameObject("Lonely");
    lonely.AddComponent<HingeJoint>();
    Seconds(0.1f);
    EXPECT_TRUE(log.Contains("needs an enabled Rigidbody"));
    EXPECT_FALSE(lonely.GetComponent<HingeJoint>()->holds());
    lonely.AddComponent<BoxCollider>();
    lonely.AddComponent<Rigidbody>();
    Seconds(0.1f);
    EXPECT_TRUE(lonely.GetComponent<HingeJoint>()->holds()) << "made once the body came";

    GameObject& anchor = Bar(*engine, "Anchor", Vector3(5.0f, 0.0f, 0.0f));
    GameObject& hanging = Bar(*engine, "Hanging", Vector3(6.0f, 0.0f, 0.0f));
    HingeJoint& hinge = HingeAtLeftEnd(hanging, anchor.GetComponent<Rigidbody>());
    Seconds(0.1f);
    EXPECT_TRUE(hinge.holds());
    // Destroying the object takes its Rigidbody along. The hinge itself lives on `hanging`, so it
    // stays and has to drop the pointer.
    engine->Destroy(anchor);
    Seconds(0.5f);
    EXPECT_FALSE(hinge.holds());
    EXPECT_EQ(hinge.connectedBody, nullptr);
    // Half a second of free fall adds about 4.9 m/s downwards, so -3 leaves room.
    EXPECT_LT(hanging.GetComponent<Rigidbody>()->velocity().y, -3.0f) << "falls freely";
    Log::SetEcho(true);
}

TEST_F(WorldTest, ConfigurableJointFollowsItsTargetFieldEveryFrame) {
    world->SetGravity(Vector3(0.0f));
    GameObject& seat = Crate("Seat", Vector3(0.0f), 20.0f);
    // The seat is frozen so that the drives' reaction moves only the hips. The two never touch:
    // the crate's top is at 0.5 and the hips' sphere gets no lower than 0.8 - 0.2 = 0.6.
    seat.GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
    GameObject& hips = Object("Hips", Vector3(0.0f, 1.0f, 0.0f));
    hips.AddComponent<SphereCollider>()->radius = 0.2f;
    hips.AddComponent<Rigidbody>();
    auto* joint = hips.AddComponent<ConfigurableJoint>();
    joint->connectedBody = seat.GetComponent<Rigidbody>();
    joint->zMotion = ConfigurableJointMotion::Locked;
    joint->angularXMotion = ConfigurableJointMotion::Locked;
    joint->angularYMotion = ConfigurableJointMotion::Locked;
    joint->angularZMotion = ConfigurableJointMotion::Locked;
    joint->xDrive = {400.0f, 40.0f};
    joint->yDrive = {400.0f, 40.0f};
    const Vector3 back(-0.3f, 0.1f, 0.0f);
    const Vector3 forward(0.4f, -0.2f, 0.0f);
    // Eased towards each pose as a lean would be; telling the joint of the change keeps its rest.
    for (const Vector3& goal : {back, forward}) {
        for (int i = 0; i < 100; ++i) {
            // Each frame covers a tenth of what is left, so after 100 frames about 0.9^100, or
            // 0.003 %, of the way remains.
            joint->targetPosition += (goal - joint->targetPosition) * 0.1f;
            joint->ApplyChanges();
            engine->RunFrames(1);
        }
        const Vector3 offset = hips.transform().position() - Vector3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(offset.x, goal.x, 0.02f);
        EXPECT_NEAR(offset.y, goal.y, 0.02f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
    }
    // A moved anchor makes the joint again where the bodies are now.
    joint->anchor = Vector3(0.0f, -0.5f, 0.0f);
    // With the first rest kept, a zero target would draw the hips back to x 0. Staying at 0.4
    // shows that the rest was taken anew.
    joint->targetPosition = Vector3(0.0f);
    joint->ApplyChanges();
    Seconds(2.0f);
    EXPECT_NEAR(hips.transform().position().x, 0.4f, 0.02f) << "the rest is where it stood";
    joint->SetEnabled(false);
    // From about y 0.8, 2 m/s for one second without gravity reaches about 2.8.
    hips.GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 2.0f, 0.0f));
    Seconds(1.0f);
    EXPECT_GT(hips.transform().position().y, 2.5f) << "a disabled joint holds nothing";
}

}
}
