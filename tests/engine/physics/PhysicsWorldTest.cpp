/*
 * Checks that components and the simulation stay in step in both directions. Fields, velocities
 * and transforms set on objects must reach the bodies, and simulated poses and contacts must come
 * back as transforms and callbacks. Each test builds a small scene, runs frames and compares the
 * result with a value worked out by hand. Most waits matter: plain fields, moved parents and
 * destroyed components are checked only after a frame has run, whereas a disabled collider and a
 * rotation freeze are checked at once.
 */
#include "WorldFixture.h"
#include "engine/physics/PhysicsSimulation.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace engine::test {
namespace {

TEST_F(WorldTest, BoxFallsOntoTheFloorAndItsTransformFollows) {
    Floor();
    GameObject& crate = Crate("Crate", Vector3(1.0f, 3.0f, 0.0f), 5.0f);
    Seconds(3.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.transform().position().x, 1.0f, 1e-3f);
    auto* body = crate.GetComponent<Rigidbody>();
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    // Compared exactly: the transform is written from the body's pose, so nothing may lie between
    // the two after a frame.
    EXPECT_EQ(body->position(), crate.transform().position());
    EXPECT_NEAR(body->worldCenterOfMass().y, 0.5f, 0.02f);
}

TEST_F(WorldTest, TriggerTellsBothSidesEnterStayExitWithTheOtherCollider) {
    GameObject& gate = Object("Gate", Vector3(0.0f));
    gate.AddComponent<BoxCollider>()->isTrigger = true;
    auto* gateProbe = gate.AddComponent<ContactProbe>();
    // The ball's collider is on a child: the Rigidbody's object hears of it too.
    GameObject& ball = Object("Ball", Vector3(-3.0f, 0.0f, 0.0f));
    auto* body = ball.AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* ballProbe = ball.AddComponent<ContactProbe>();
    GameObject& skin = Object("Skin", Vector3(-3.0f, 0.0f, 0.0f), &ball);
    skin.AddComponent<SphereCollider>()->radius = 0.25f;
    auto* skinProbe = skin.AddComponent<ContactProbe>();
    // 4 m/s for 2 s covers 8 m, from x -3 through the gate to 5. Any push from the trigger would
    // show in that end position.
    body->SetVelocity(Vector3(4.0f, 0.0f, 0.0f));
    Seconds(2.0f);
    // The gate hears of Skin, the object that holds the collider, and not of Ball, which holds the
    // Rigidbody.
    EXPECT_EQ(gateProbe->Folded(), "enter Skin, stay Skin..., exit Skin");
    EXPECT_EQ(skinProbe->Folded(), "enter Gate, stay Gate..., exit Gate");
    EXPECT_EQ(ballProbe->Folded(), "enter Gate, stay Gate..., exit Gate");
    EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-3f) << "a trigger never pushes";
}

TEST_F(WorldTest, TriggerExitComesWhenASideIsDisabledOrDestroyed) {
    world->SetGravity(Vector3(0.0f));
    GameObject& zone = Object("Zone", Vector3(0.0f));
    auto* zoneCollider = zone.AddComponent<BoxCollider>();
    zoneCollider->isTrigger = true;
    // The zone spans -2 to 2, so both 1 m crates start wholly inside, and they stand 1 m apart
    // without touching each other.
    zoneCollider->size = Vector3(4.0f);
    auto* zoneProbe = zone.AddComponent<ContactProbe>();
    GameObject& a = Crate("A", Vector3(-1.0f, 0.0f, 0.0f));
    auto* aProbe = a.AddComponent<ContactProbe>();
    GameObject& b = Crate("B", Vector3(1.0f, 0.0f, 0.0f));
    // What 0.1 s gives: one step of enters and four of stays. A and B take turns, so Folded finds
    // no neighbouring repeats to shorten.
    const std::string inside =
        "enter A, enter B, stay A, stay B, stay A, stay B, stay A, stay B, stay A, stay B";
    Seconds(0.1f);
    EXPECT_EQ(zoneProbe->Folded(), inside);
    zoneProbe->heard.clear();

    // The zone fires once: its collider turned off while A is inside.
    zoneCollider->SetEnabled(false);
    // No frame is run in between: turning the collider off delivers the exits from within
    // SetEnabled.
    EXPECT_EQ(zoneProbe->Folded(), "exit A, exit B");
    EXPECT_EQ(aProbe->heard.back(), "exit Zone");
    zoneProbe->heard.clear();
    Seconds(0.1f);
    EXPECT_EQ(zoneProbe->Folded(), "");
    zoneCollider->SetEnabled(true);
    Seconds(0.1f);
    // The same text as the first time, because turning the collider on starts the contacts afresh
    // with enters.
    EXPECT_EQ(zoneProbe->Folded(), inside);
    zoneProbe->heard.clear();

    engine->Destroy(b);
    // Long enough for two steps. The destroyed crate's exit may come at any place after the first
    // entry, so it is searched for below and not expected at a fixed index.
    Seconds(0.04f);
    EXPECT_EQ(zoneProbe->heard.front(), "stay A");
    EXPECT_NE(std::find(zoneProbe->heard.begin(), zoneProbe->heard.end(), "exit B"), zoneProbe->heard.end());
}

TEST_F(WorldTest, CollisionEnterGivesTheOtherObjectAndTheImpactVelocity) {
    GameObject& floor = Floor();
    auto* floorProbe = floor.AddComponent<ContactProbe>();
    GameObject& ball = Object("Ball", Vector3(0.0f, 5.5f, 0.0f));
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    auto* ballProbe = ball.AddComponent<ContactProbe>();
    Seconds(2.0f);
    // Comparing the whole list also proves that a ball resting on the floor is not reported again.
    ASSERT_EQ(ballProbe->heard, std::vector<std::string>{"hit Floor"});
    const Collision& hit = ballProbe->collisions.front();
    EXPECT_EQ(hit.gameObject->tag(), "Ground");
    EXPECT_EQ(hit.collider->gameObject().tag(), "Ground");
    // The ball's centre falls from 5.5 to 0.5, its radius, so the drop is 5 m and the speed about
    // 9.9 m/s. The tolerance covers a step's worth of gravity, about 0.2 m/s.
    EXPECT_NEAR(glm::length(hit.relativeVelocity), std::sqrt(2.0f * 9.81f * 5.0f), 0.3f);
    EXPECT_GT(hit.relativeVelocity.y, 0.0f) << "the ground comes up at the falling ball";
    ASSERT_EQ(floorProbe->heard, std::vector<std::string>{"hit Ball"});
    // Each side gets the other's velocity relative to its own, so the same impact has the opposite
    // sign here.
    EXPECT_LT(floorProbe->collisions.front().relativeVelocity.y, 0.0f);
}

TEST_F(WorldTest, FieldsChangedAtRunTimeReachTheBody) {
    Floor();
    GameObject& rock = Crate("Rock", Vector3(0.0f, 4.0f, 0.0f));
    auto* body = rock.GetComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    Seconds(1.0f);
    EXPECT_EQ(rock.transform().position().y, 4.0f) << "kinematic: held";
    // Plain fields with no call to announce them: the body has to pick the change up in the frames
    // that follow.
    body->useGravity = true;
    body->isKinematic = false;
    Seconds(1.5f);
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.03f) << "released, it falls";

    // Frozen in the x-y plane, pushed sideways and twisted, it stays in its plane.
    body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationY;
    // Only the upward push and the twist about z are free to act. The z push and the x and y
    // twists run along frozen axes and must leave no trace.
    body->AddForce(Vector3(0.0f, 300.0f, 80.0f), ForceMode::Impulse);
    body->AddTorque(Vector3(20.0f, 20.0f, 2.0f), ForceMode::Impulse);
    const float z = rock.transform().position().z;
    for (int i = 0; i < 100; ++i) {
        engine->RunFrames(1);
        ASSERT_EQ(rock.transform().position().z, z);
        const Vector3 euler = rock.transform().eulerAngles();
        // An angle just below zero reads as almost 360, so the distance to the nearer end is
        // taken: 359.9995 counts as 0.0005.
        ASSERT_NEAR(std::min(euler.x, 360.0f - euler.x), 0.0f, 1e-3f);
        ASSERT_NEAR(std::min(euler.y, 360.0f - euler.y), 0.0f, 1e-3f);
    }
    body->SetFreezeRotation(true);
    // Read without running a frame: the freeze has to clear the spin at once.
    EXPECT_EQ(body->angularVelocity(), Vector3(0.0f));
    body->maxAngularVelocity = 2.0f;
    body->SetFreezeRotation(false);
    // Asks for 50 rad/s, far over the limit of 2 set above, so the result shows the clamp.
    body->AddTorque(Vector3(0.0f, 0.0f, 50.0f), ForceMode::VelocityChange);
    engine->RunFrames(1);
    EXPECT_LE(glm::length(body->angularVelocity()), 2.0f + 1e-4f);
}

TEST_F(WorldTest, MovingADynamicBodysTransformTeleportsIt) {
    world->SetGravity(Vector3(0.0f));
    GameObject& crate = Crate("Crate", Vector3(0.0f));
    auto* body = crate.GetComponent<Rigidbody>();
    body->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    Seconds(0.5f);
    // The crate has drifted to 0.5 by now. From the new place another half second at 1 m/s gives
    // 10.5, which needs both the jump and the kept velocity.
    crate.transform().SetPosition(Vector3(10.0f, 2.0f, 0.0f));
    Seconds(0.5f);
    EXPECT_NEAR(crate.transform().position().x, 10.5f, 1e-3f) << "moved, keeping its velocity";
    EXPECT_NEAR(crate.transform().position().y, 2.0f, 1e-4f);

    // A carrier moves its child bodies along.
    GameObject& carrier = Object("Carrier", Vector3(0.0f, 0.0f, 5.0f));
    // Taking a parent leaves the crate where it is in the world; the sum checked below starts from
    // 10.5.
    crate.SetParent(&carrier);
    body->SetVelocity(Vector3(0.0f));
    // 25 moves of 0.1 m make 2.5 m. The body's own velocity is zero, so all of it comes from the
    // carrier.
    for (int i = 1; i <= 25; ++i) {
        carrier.transform().SetPosition(Vector3(0.1f * static_cast<float>(i), 0.0f, 5.0f));
        engine->RunFrames(1);
    }
    EXPECT_NEAR(body->position().x, 10.5f + 2.5f, 1e-3f) << "the body follows its carrier";
}

TEST_F(WorldTest, NestedBodiesWriteBackParentsFirst) {
    world->SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    GameObject& hips = Object("Hips", Vector3(0.0f, 2.0f, 0.0f));
    hips.AddComponent<CapsuleCollider>()->height = 1.0f;
    hips.AddComponent<Rigidbody>();
    GameObject& leg = Object("Leg", Vector3(0.0f, 1.0f, 0.0f), &hips);
    leg.AddComponent<CapsuleCollider>()->height = 1.0f;
    leg.AddComponent<Rigidbody>();
    auto* knee = leg.AddComponent<HingeJoint>();
    knee->connectedBody = hips.GetComponent<Rigidbody>();
    // Both ends meet at y 1.5: half a metre under the hips' centre at 2 and half a metre over the
    // leg's at 1.
    knee->anchor = Vector3(0.0f, 0.5f, 0.0f);
    knee->axis = Vector3(0.0f, 0.0f, 1.0f);
    // Makes the parent turn while it falls, so the leg's local pose has to change in each
    // write-back.
    hips.GetComponent<Rigidbody>()->AddTorque(Vector3(0.0f, 0.0f, 3.0f), ForceMode::VelocityChange);
    Seconds(0.5f);
    // If the leg were written before the hips, the hips' later move would carry it along and away
    // from its own body.
    EXPECT_LT(glm::distance(leg.transform().position(), leg.GetComponent<Rigidbody>()->position()), 1e-4f);
    EXPECT_LT(glm::distance(hips.transform().TransformPoint(Vector3(0.0f, -0.5f, 0.0f)),
                            leg.transform().TransformPoint(Vector3(0.0f, 0.5f, 0.0f))),
              0.02f)
        << "the knee holds in the written transforms too";
}

TEST_F(WorldTest, CollidersTakeTheirObjectsScaleAndStayStaticWithoutABody) {
    GameObject& wall = Object("Wall", Vector3(5.0f, 0.0f, 0.0f));
    wall.transform().SetLocalScale(Vector3(2.0f, 4.0f, 1.0f));
    // The centre is in local units: 0.25 times the x scale of 2 moves the box 0.5 m. The height of
    // 4 m puts its top at y 2.
    wall.AddComponent<BoxCollider>()->center = Vector3(0.25f, 0.0f, 0.0f);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast(Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_NEAR(hit.distance, 5.0f + 0.5f - 1.0f, 1e-4f)
        << "half of 2 m wide, moved by the centre times the scale";
    ASSERT_TRUE(world->Raycast(Vector3(5.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);

    // Moving a static collider's parent moves the collider.
    GameObject& holder = Object("Holder", Vector3(0.0f));
    wall.SetParent(&holder);
    holder.transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    engine->RunFrames(1);
    // The wall now stands around z 10, so the ray along z 0 finds nothing and the one along z 10
    // hits.
    EXPECT_FALSE(world->Raycast(Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), 100.0f));
    EXPECT_TRUE(world->Raycast(Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f, 0.0f, 0.0f), 100.0f));
    // A scale change makes the shape again.
    wall.transform().SetLocalScale(Vector3(4.0f, 4.0f, 1.0f));
    engine->RunFrames(2);
    ASSERT_TRUE(world->Raycast(Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f, 0.0f, 0.0f), hit));
    // At scale 4 the centre's offset is 1 m and half the width 2 m, which puts the near face at x
    // 4.
    EXPECT_NEAR(hit.distance, 5.0f + 1.0f - 2.0f, 1e-4f);

    // A body that loses its Rigidbody stops where it is, a static collider again.
    Floor();
    GameObject& crate = Crate("Crate", Vector3(-5.0f, 3.0f, 0.0f));
    // The crate has fallen only about 0.44 m by then, so it is in mid-air and still moving when it
    // loses its body.
    Seconds(0.3f);
    engine->Destroy(*crate.GetComponent<Rigidbody>());
    // It goes at the end of the next frame, after that frame's step.
    engine->RunFrames(1);
    const float height = crate.transform().position().y;
    Seconds(0.5f);
    // Compared exactly, since a static collider must not move at all.
    EXPECT_EQ(crate.transform().position().y, height);
    ASSERT_TRUE(world->Raycast(Vector3(-5.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, crate.GetComponent<Collider>());
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
}

}
}
