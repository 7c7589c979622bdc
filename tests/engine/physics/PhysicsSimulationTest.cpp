/*
 * Tests the physics simulation directly, without engine or scene: bodies are made from settings,
 * given shapes, pushed, stepped, and read back through their ids. Most expected numbers are worked
 * out from the mass, the step length and the drag rule, so a change to the integration order or to
 * drag shows up here. Bad input has to be answered with a log message or an ignored call instead
 * of a broken state. The last test runs one busy scripted world twice and compares the results bit
 * by bit.
 */
#include "SimulationFixture.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstring>
#include <gmock/gmock.h>

namespace engine::test {
namespace {

TEST_F(SimulationTest, BoxFallsAndRestsOnStaticFloor) {
    Floor();
    const BodyId box = Box(Vector3(0.0f, 3.0f, 0.0f));
    Simulate(0.5f);
    // Half a second of free fall covers 0.5 * 9.81 * 0.25 = 1.23 m, so the box should be near
    // 1.77; the 0.2 leaves room for stepping error.
    EXPECT_LT(sim.bodyPose(box).position.y, 3.0f - 0.5f * 9.81f * 0.25f + 0.2f) << "falls freely at first";
    Simulate(3.0f);
    const Pose rest = sim.bodyPose(box);
    // The centre rests half a box height above the floor.
    EXPECT_NEAR(rest.position.y, 0.5f, 0.02f);
    EXPECT_NEAR(rest.position.x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(sim.velocity(box)), 0.05f);
    Simulate(3.0f);
    EXPECT_TRUE(sim.IsSleeping(box)) << "a body at rest falls asleep";
    sim.AddForce(box, Vector3(0.0f, 100.0f, 0.0f), ForceMode::Impulse);
    // Checked without a step in between, so AddForce itself has to wake the body.
    EXPECT_FALSE(sim.IsSleeping(box)) << "a push wakes it";
}

// A push mode with the speed it should give after one step.
struct ForceCase {
    ForceMode mode;
    float expectedSpeed;
};

TEST_F(SimulationTest, ForceModesGiveTheirVelocityAfterOneStep) {
    sim.SetGravity(Vector3(0.0f));
    // Mass 2 kg, a push of 10 along x, one 0.02 s step.
    const ForceCase cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const ForceCase& c : cases) {
        // The mode's number spaces the bodies 10 m apart so they do not meet. The expected speeds
        // are 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange; the
        // two modes without a division ignore the mass.
        const BodyId body = Box(Vector3(static_cast<float>(static_cast<int>(c.mode)) * 10.0f, 0.0f, 0.0f),
                                Vector3(0.5f), 2.0f);
        sim.AddForce(body, Vector3(10.0f, 0.0f, 0.0f), c.mode);
        sim.Step(kStep);
        EXPECT_NEAR(sim.velocity(body).x, c.expectedSpeed, 1e-5f) << "mode " << static_cast<int>(c.mode);
        // With no new push and no gravity the speed must hold. A force carried over into this step
        // would raise the Force case from 0.1 to 0.2.
        sim.Step(kStep);
        EXPECT_NEAR(sim.velocity(body).x, c.expectedSpeed, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " acts once";
    }
}

TEST_F(SimulationTest, TorqueModesAndForceAtPosition) {
    sim.SetGravity(Vector3(0.0f));
    // A 1 m cube of 6 kg has a moment of 1 kg·m² about each axis.
    const BodyId spun = Box(Vector3(0.0f), Vector3(0.5f), 6.0f);
    sim.AddTorque(spun, Vector3(0.0f, 0.0f, 2.0f), ForceMode::Impulse);
    sim.Step(kStep);
    // An impulse of 2 on a moment of 1 gives 2 rad/s, which one step of angular drag divides by 1
    // + 0.05 * 0.02 = 1.001, leaving about 1.998.
    EXPECT_NEAR(sim.angularVelocity(spun).z, 2.0f * (1.0f / (1.0f + 0.05f * kStep)), 1e-4f);

    const BodyId changed = Box(Vector3(5.0f, 0.0f, 0.0f), Vector3(0.5f), 6.0f);
    // VelocityChange skips the moment, so 3 goes straight into the spin before drag.
    sim.AddTorque(changed, Vector3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
    sim.Step(kStep);
    EXPECT_NEAR(sim.angularVelocity(changed).y, 3.0f * (1.0f / (1.0f + 0.05f * kStep)), 1e-4f)
        << "angular drag 0.05 acts";

    // A push at the edge both moves and turns.
    const BodyId pushed = Box(Vector3(10.0f, 0.0f, 0.0f), Vector3(0.5f), 6.0f);
    sim.AddForceAtPosition(pushed, Vector3(6.0f, 0.0f, 0.0f), Vector3(10.0f, 0.5f, 0.0f), ForceMode::Impulse);
    sim.Step(kStep);
    EXPECT_NEAR(sim.velocity(pushed).x, 1.0f, 1e-4f);
    // The lever arm is 0.5 m up and the push 6 along x, so the angular impulse about z is -0.5 * 6
    // = -3; with a moment of 1 that is -3 rad/s before drag. The linear speed is 6 / 6 = 1.
    EXPECT_NEAR(sim.angularVelocity(pushed).z, -3.0f * (1.0f / (1.0f + 0.05f * kStep)), 1e-3f);
}

TEST_F(SimulationTest, FreezeFlagsKeepABodyInItsPlane) {
    Floor();
    // A tilted ramp pushes sideways and twists whatever lands on it.
    BodySettings rampBody;
    rampBody.motion = MotionType::Static;
    rampBody.pose.position = Vector3(0.0f, 1.0f, 0.0f);
    rampBody.pose.rotation = QuaternionFromEuler(Vector3(20.0f, 30.0f, 25.0f));
    ShapeSettings ramp;
    ramp.halfExtents = Vector3(3.0f, 0.2f, 3.0f);
    sim.AddShape(sim.CreateBody(rampBody), ramp);

    BodySettings settings;
    // 0.25 has an exact float value, so the loop below can compare z for equality.
    settings.pose.position = Vector3(0.3f, 3.0f, 0.25f);
    settings.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY;
    const BodyId body = sim.CreateBody(settings);
    ShapeSettings box;
    box.halfExtents = Vector3(0.6f, 0.2f, 0.3f);
    // The shape sits off the body's origin, which moves the centre of mass away from it. Holding
    // the plane must work for the reference position too, not just for the centre.
    box.localPose.position = Vector3(0.2f, 0.1f, 0.0f);
    sim.AddShape(body, box);
    // The x and y parts of this torque and the z force after it act on frozen axes and must have
    // no effect; the z torque is free to turn the body.
    sim.AddTorque(body, Vector3(5.0f, 5.0f, 1.0f), ForceMode::Impulse);
    sim.AddForce(body, Vector3(0.0f, 0.0f, 50.0f), ForceMode::Force);

    for (int i = 0; i < 200; ++i) {
        sim.Step(kStep);
        const Pose pose = sim.bodyPose(body);
        // Checked after each step, and with ASSERT, so that the message names the first step at
        // which the body leaves its plane.
        ASSERT_EQ(pose.position.z, 0.25f) << "step " << i;
        const Vector3 axisZ = pose.rotation * Vector3(0.0f, 0.0f, 1.0f);
        ASSERT_NEAR(axisZ.z, 1.0f, 1e-5f) << "step " << i << ": the body's z axis stays the world's";
        ASSERT_EQ(sim.velocity(body).z, 0.0f);
        ASSERT_EQ(sim.angularVelocity(body).x, 0.0f);
        ASSERT_EQ(sim.angularVelocity(body).y, 0.0f);
    }
    // Guards against a pass in which the body never moved: it starts at y = 3.
    EXPECT_LT(sim.bodyPose(body).position.y, 2.5f) << "it did fall onto the ramp";

    // Freezing every rotation later stops it turning at once.
    sim.SetAngularVelocity(body, Vector3(0.0f, 0.0f, 3.0f));
    sim.SetConstraints(body, RigidbodyConstraints::FreezeAll);
    // No step is run before this, so SetConstraints itself has to clear the spin on the axes it
    // freezes.
    EXPECT_EQ(sim.angularVelocity(body), Vector3(0.0f));
}

TEST_F(SimulationTest, MaxAngularVelocityClampsTheSpin) {
    sim.SetGravity(Vector3(0.0f));
    const BodyId byDefault = Ball(Vector3(0.0f));
    BodySettings settings;
    settings.pose.position = Vector3(5.0f, 0.0f, 0.0f);
    settings.maxAngularVelocity = 60.0f;
    const BodyId wheel = sim.CreateBody(settings);
    ShapeSettings cylinder;
    cylinder.type = ShapeType::Cylinder;
    cylinder.radius = 0.4f;
    cylinder.height = 0.2f;
    cylinder.direction = 2;
    sim.AddShape(wheel, cylinder);

    // The torques keep coming after the limits are reached, so the clamp has to work in each step
    // and not just once.
    for (int i = 0; i < 50; ++i) {
        sim.AddTorque(byDefault, Vector3(0.0f, 0.0f, 50.0f), ForceMode::Impulse);
        sim.AddTorque(wheel, Vector3(0.0f, 0.0f, -5.0f), ForceMode::Impulse);
        sim.Step(kStep);
        ASSERT_LE(glm::length(sim.angularVelocity(byDefault)), 7.0f + 1e-4f);
        ASSERT_LE(glm::length(sim.angularVelocity(wheel)), 60.0f + 1e-3f);
    }
    EXPECT_NEAR(glm::length(sim.angularVelocity(byDefault)), 7.0f, 1e-3f) << "7 rad/s by default";
    EXPECT_NEAR(sim.angularVelocity(wheel).z, -60.0f, 1e-2f);
    // Lowering the limit does not need a new torque to take effect: the next step brings the
    // running spin down from 60 to 10.
    sim.SetMaxAngularVelocity(wheel, 10.0f);
    sim.Step(kStep);
    EXPECT_NEAR(glm::length(sim.angularVelocity(wheel)), 10.0f, 1e-3f);
}

TEST_F(SimulationTest, KinematicBodyFollowsItsPathAndPushes) {
    Floor();
    const BodyId pusher = Box(Vector3(-3.0f, 0.5f, 0.0f), Vector3(0.5f), 1.0f, 0, MotionType::Kinematic);
    const BodyId crate = Box(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.5f), 1.0f);
    Simulate(0.5f);
    // The target is worked out from i and not added up, so the pusher ends at -3 + 0.04 * 100 = 1
    // without gathered rounding error.
    for (int i = 1; i <= 100; ++i) {
        sim.MoveKinematic(pusher, Pose{Vector3(-3.0f + 0.04f * static_cast<float>(i), 0.5f, 0.0f)});
        sim.Step(kStep);
    }
    EXPECT_NEAR(sim.bodyPose(pusher).position.x, 1.0f, 1e-5f);
    // The pusher's front face ends at 1 + 0.5 = 1.5, so the crate's centre has to be at about 2 or
    // beyond.
    EXPECT_GT(sim.bodyPose(crate).position.x, 1.9f) << "pushed ahead";
    // 0.04 m in each 0.02 s step is 2 m/s.
    EXPECT_NEAR(sim.velocity(pusher).x, 2.0f, 1e-4f) << "its velocity comes from its moves";

    // A kinematic body made dynamic falls.
    sim.SetMotionType(pusher, MotionType::Dynamic);
    sim.MoveKinematic(pusher, Pose{Vector3(1.0f, 4.0f, 0.0f)});
    Simulate(0.2f);
    // 0.2 s of free fall gives about -1.96 m/s, while a body still treated as kinematic would not
    // pick up speed from gravity.
    EXPECT_LT(sim.velocity(pusher).y, -1.0f);
}

TEST_F(SimulationTest, DragSlowsByTheStepRule) {
    sim.SetGravity(Vector3(0.0f));
    const BodyId body = Box(Vector3(0.0f));
    sim.SetDrag(body, 2.0f, 0.0f);
    sim.SetVelocity(body, Vector3(10.0f, 0.0f, 0.0f));
    sim.Step(kStep);
    // The rule divides by 1 + drag * step: 10 / 1.04 = 9.615. Multiplying by 1 - 0.04 would give
    // 9.6, which the tolerance tells apart.
    EXPECT_NEAR(sim.velocity(body).x, 10.0f / (1.0f + 2.0f * kStep), 1e-4f);
}

TEST_F(SimulationTest, CenterOfMassComesFromShapesOrIsSet) {
    sim.SetGravity(Vector3(0.0f));
    BodySettings settings;
    settings.pose.position = Vector3(1.0f, 0.0f, 0.0f);
    const BodyId body = sim.CreateBody(settings);
    ShapeSettings shape;
    shape.halfExtents = Vector3(0.5f);
    shape.localPose.position = Vector3(0.0f, 2.0f, 0.0f);
    sim.AddShape(body, shape);
    // The only shape is centred 2 m above the body's origin at x = 1, so the centre of mass
    // follows it to (1, 2, 0).
    EXPECT_NEAR(glm::distance(sim.worldCenterOfMass(body), Vector3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(sim.bodyPose(body).position, Vector3(1.0f, 0.0f, 0.0f)) << "the reference frame stays put";
    // The centre is given in the body's own frame, so with the body at x = 1 it lands at (1, 1, 0)
    // in the world.
    sim.SetCenterOfMass(body, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(glm::distance(sim.worldCenterOfMass(body), Vector3(1.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    // A spin turns the reference frame about the centre of mass.
    sim.SetAngularVelocity(body, Vector3(0.0f, 0.0f, 3.14159265f));
    Simulate(1.0f);
    // One second at pi rad/s is half a turn. The origin starts 1 m below the centre of mass at y =
    // 1 and so ends 1 m above it, at 2; the tolerance covers the small angle lost to drag.
    EXPECT_NEAR(sim.bodyPose(body).position.y, 2.0f, 0.05f);
}

TEST_F(SimulationTest, ConvexHullRestsOnItsLowestPoint) {
    Floor();
    BodySettings settings;
    settings.pose.position = Vector3(0.0f, 2.0f, 0.0f);
    const BodyId body = sim.CreateBody(settings);
    ShapeSettings hull;
    hull.type = ShapeType::ConvexHull;
    // A square pyramid, 1 m wide, its tip 0.8 m up; the point inside the hull adds nothing.
    hull.mesh = std::make_shared<CollisionMesh>(
        CollisionMesh{{Vector3(-0.5f, 0.0f, -0.5f), Vector3(0.5f, 0.0f, -0.5f), Vector3(0.5f, 0.0f, 0.5f),
                  Vector3(-0.5f, 0.0f, 0.5f), Vector3(0.0f, 0.8f, 0.0f), Vector3(0.0f, 0.2f, 0.0f)},
                 {}});
    // AddShape returns 0 when it refuses a shape, and then nothing below would have a hull to rest
    // on.
    ASSERT_NE(sim.AddShape(body, hull), 0u);
    Simulate(3.0f);
    // The hull's margin (1 cm) lies outside it; a pyramid's centre of mass is a quarter of its height up.
    EXPECT_NEAR(sim.bodyPose(body).position.y, 0.01f, 0.01f);
    EXPECT_NEAR(sim.worldCenterOfMass(body).y, 0.01f + 0.2f, 0.01f);
}

TEST_F(SimulationTest, MoreContactsAtOnceThanThePoolsHoldAllRest) {
    // 400 balls on the floor at once: more touching pairs than the contact pools are made for.
    Floor();
    std::vector<BodyId> balls;
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 20; ++z) {
            // The 1.5 m spacing is wider than a ball of radius 0.5, so each ball touches just the
            // floor and the grid ends with 400 separate contacts. The height grows by 0.05 from
            // row to row, so the rows land at different times.
            balls.push_back(Ball(Vector3(-15.0f + 1.5f * x, 1.0f + 0.05f * z, -15.0f + 1.5f * z)));
        }
    }
    Simulate(3.0f);
    for (const BodyId ball : balls) {
        EXPECT_NEAR(sim.bodyPose(ball).position.y, 0.5f, 0.02f) << "ball " << ball;
    }
}

TEST_F(SimulationTest, BadInputIsLoggedAndSurvived) {
    LogCapture log;
    Log::SetEcho(false);
    BodySettings settings;
    settings.mass = -3.0f;
    settings.pose.position = Vector3(NAN, 0.0f, 0.0f);
    // The body is still created: the bad mass and position are reported, and the position falls
    // back to the origin.
    const BodyId body = sim.CreateBody(settings);
    EXPECT_TRUE(log.Contains("mass"));
    EXPECT_TRUE(log.Contains("not finite"));
    EXPECT_EQ(sim.bodyPose(body).position, Vector3(0.0f));

    ShapeSettings mesh;
    mesh.type = ShapeType::ConvexHull;
    mesh.mesh = std::make_shared<CollisionMesh>(CollisionMesh{{Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f)}, {}});
    // Two points cannot span a volume, so the hull is refused with id 0.
    EXPECT_EQ(sim.AddShape(body, mesh), 0u);
    EXPECT_TRUE(log.Contains("at least 4"));

    ShapeSettings triangles;
    triangles.type = ShapeType::TriangleMesh;
    // The mesh has two vertices, so index 7 points past the end of the list and must be caught
    // before it is used.
    triangles.mesh =
        std::make_shared<CollisionMesh>(CollisionMesh{{Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f)}, {0, 1, 7}});
    BodySettings ground;
    ground.motion = MotionType::Static;
    EXPECT_EQ(sim.AddShape(sim.CreateBody(ground), triangles), 0u);
    EXPECT_TRUE(log.Contains("bad indices"));

    // No body has this id; the call has to refuse it instead of reaching into missing data.
    EXPECT_EQ(sim.AddShape(12345, ShapeSettings{}), 0u);
    // An infinite pose, a NaN force and a step of zero length come before one normal step. If one
    // of them got into the state, that step would spread it and the finite check below would fail.
    sim.SetBodyPose(body, Pose{Vector3(INFINITY)});
    sim.AddForce(body, Vector3(NAN), ForceMode::Force);
    sim.Step(0.0f);
    sim.Step(kStep);
    EXPECT_TRUE(std::isfinite(sim.bodyPose(body).position.x));
    // A ray with a zero direction cannot be normalised, so the answer is no hit.
    EXPECT_FALSE(sim.Raycast(Vector3(0.0f), Vector3(0.0f), 10.0f).has_value());
    Log::SetEcho(true);
}

/// Everything a run ends with, as raw bits.
std::vector<float> Snapshot(PhysicsSimulation& sim, const std::vector<BodyId>& bodies) {
    // Each body adds 13 floats: position, rotation, velocity and angular velocity. The order
    // follows the list of bodies, so two snapshots can be compared only if both lists were built
    // the same way.
    std::vector<float> state;
    for (BodyId body : bodies) {
        const Pose pose = sim.bodyPose(body);
        const Vector3 v = sim.velocity(body);
        const Vector3 w = sim.angularVelocity(body);
        state.insert(state.end(),
                     {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w, pose.rotation.x,
                      pose.rotation.y, pose.rotation.z, v.x, v.y, v.z, w.x, w.y, w.z});
    }
    return state;
}

/// A jointed chain, loose boxes and a ball on a triangle-mesh slope, driven by scripted pushes.
std::vector<float> ScriptedRun() {
    // The simulation is local, so each run starts from nothing and a difference between runs
    // cannot come from left-over bodies.
    PhysicsSimulation sim;
    BodySettings ground;
    ground.motion = MotionType::Static;
    const BodyId groundBody = sim.CreateBody(ground);
    auto mesh = std::make_shared<CollisionMesh>();
    // 21 pairs of vertices run from x = -10 to 10, one at z = -3 and one at z = 3, so pair i holds
    // the indices 2i and 2i + 1. The surface is wavy and falls by 0.1 per metre on average.
    for (int i = 0; i <= 20; ++i) {
        const float x = static_cast<float>(i) - 10.0f;
        const float y = 0.3f * std::sin(x) - 0.1f * x;
        mesh->vertices.push_back(Vector3(x, y, -3.0f));
        mesh->vertices.push_back(Vector3(x, y, 3.0f));
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
        const std::uint32_t a = 2 * i;
        // Two triangles fill the strip between pair i and the next, both wound so that they face
        // up. The last strip starts at a = 38 and reaches index 41, the last of the 42 vertices.
        mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    ShapeSettings track;
    track.type = ShapeType::TriangleMesh;
    track.mesh = mesh;
    sim.AddShape(groundBody, track);

    std::vector<BodyId> bodies;
    // 0 stands for no link yet, so the first link gets no hinge and six links are joined by five.
    BodyId previous = 0;
    for (int i = 0; i < 6; ++i) {
        BodySettings link;
        link.pose.position = Vector3(-6.0f + 0.8f * static_cast<float>(i), 3.0f, 0.0f);
        link.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY;
        const BodyId body = sim.CreateBody(link);
        ShapeSettings capsule;
        capsule.type = ShapeType::Capsule;
        capsule.radius = 0.2f;
        capsule.height = 0.8f;
        capsule.direction = 0;
        sim.AddShape(body, capsule);
        if (previous) {
            HingeSettings hinge;
            // Links stand 0.8 m apart, so a point 0.4 m back from this centre lies midway to the
            // previous one, where the two capsule ends meet.
            hinge.anchor = Vector3(-0.4f, 0.0f, 0.0f);
            hinge.axis = Vector3(0.0f, 0.0f, 1.0f);
            sim.CreateHinge(body, previous, hinge);
        }
        previous = body;
        bodies.push_back(body);
    }
    for (int i = 0; i < 5; ++i) {
        BodySettings loose;
        // Each box starts further along, higher and more to the side than the one before, and
        // without constraints, so that they land at different moments and tumble in all
        // directions.
        loose.pose.position = Vector3(static_cast<float>(i) - 2.0f, 2.0f + 0.7f * static_cast<float>(i),
                                      0.2f * static_cast<float>(i));
        loose.pose.rotation = QuaternionFromEuler(Vector3(10.0f * static_cast<float>(i), 0.0f, 33.0f));
        const BodyId body = sim.CreateBody(loose);
        ShapeSettings box;
        box.halfExtents = Vector3(0.3f, 0.2f, 0.25f);
        sim.AddShape(body, box);
        bodies.push_back(body);
    }
    BodySettings ball;
    ball.pose.position = Vector3(4.0f, 4.0f, 0.0f);
    ball.continuous = true;
    const BodyId ballBody = sim.CreateBody(ball);
    ShapeSettings sphere;
    sphere.type = ShapeType::Sphere;
    sphere.radius = 0.3f;
    sphere.material.bounciness = 0.5f;
    sim.AddShape(ballBody, sphere);
    bodies.push_back(ballBody);

    for (int step = 0; step < 300; ++step) {
        // Pushes come at steps 0, 25 and so on up to 275, twelve in all. There are 6 + 5 + 1 = 12
        // bodies, so each gets one push, and a push also wakes a body that may have come to rest.
        if (step % 25 == 0) {
            sim.AddForce(bodies[static_cast<std::size_t>(step / 25) % bodies.size()],
                         Vector3(30.0f, 40.0f, 0.0f), ForceMode::Impulse);
        }
        // Force mode acts for a single step, so the torque on the first link is given again each
        // time.
        sim.AddTorque(bodies[0], Vector3(0.0f, 0.0f, 2.0f), ForceMode::Force);
        sim.Step(0.02f);
    }
    return Snapshot(sim, bodies);
}

TEST(SimulationDeterminism, SameScriptGivesTheSameBits) {
    const std::vector<float> first = ScriptedRun();
    const std::vector<float> second = ScriptedRun();
    ASSERT_EQ(first.size(), second.size());
    // Even a difference in the last bit fails: contacts magnify tiny deviations, so a result that
    // is merely close would not show that a run can be repeated.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}
}
