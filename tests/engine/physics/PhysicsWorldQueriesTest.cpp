/*
 * Checks which collider pairs the world lets through and what its raycasts report. Pairs are ruled
 * out either by layer or one collider at a time, and bodies are then moved or dropped to see
 * whether they pass. The raycast test stacks a trigger, a box and the floor under one ray and
 * peels them off by trigger setting, layer mask and length.
 */
#include "WorldFixture.h"

namespace engine::test {
namespace {

/// Asks the world, when it starts, to let its collider pass through another.
class PassThrough : public Component {
public:
    // Must be set before the first frame after the component is added, because Start dereferences
    // it unchecked.
    Collider* other = nullptr;

protected:
    void Start() override {
        // The object needs a Collider of its own by the time Start runs; the result of
        // GetComponent is dereferenced as it is.
        engine().GetSubsystem<PhysicsWorld>()->IgnoreCollision(*GetComponent<Collider>(), *other);
    }
};

TEST_F(WorldTest, LayersByNameIgnoreEachOtherUntilToldOtherwise) {
    const int motorcycle = engine->scenes().LayerFromName("Motorcycle");
    const int ragdoll = engine->scenes().LayerFromName("Ragdoll");
    // Stops the test on a negative index, since both are used as layer numbers from here on.
    ASSERT_GE(motorcycle, 0);
    ASSERT_GE(ragdoll, 0);
    world->SetGravity(Vector3(0.0f));
    GameObject& chassis = Crate("Chassis", Vector3(0.0f));
    chassis.SetLayer(motorcycle);
    GameObject& limb = Crate("Limb", Vector3(-3.0f, 0.0f, 0.0f));
    limb.SetLayer(ragdoll);
    world->IgnoreLayerCollision(motorcycle, ragdoll);
    // Asked in the opposite order to show that the rule holds for the pair, whichever layer is
    // named first.
    EXPECT_TRUE(world->GetIgnoreLayerCollision(ragdoll, motorcycle));
    // 3 m/s for 1.5 s takes the limb from x -3 to 1.5, across the chassis that spans -0.5 to 0.5.
    limb.GetComponent<Rigidbody>()->SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    Seconds(1.5f);
    EXPECT_NEAR(limb.transform().position().x, 1.5f, 1e-3f) << "passed into the chassis";
    EXPECT_NEAR(chassis.transform().position().x, 0.0f, 1e-4f);

    // The crash: the layers collide again, and the overlapping pair pushes apart.
    world->IgnoreLayerCollision(motorcycle, ragdoll, false);
    Seconds(0.5f);
    EXPECT_GT(glm::distance(limb.transform().position(), chassis.transform().position()), 0.99f);
}

TEST_F(WorldTest, LayerChangedOnTheObjectTakesEffect) {
    Floor();
    GameObject& crate = Crate("Crate", Vector3(0.0f, 0.6f, 0.0f));
    // Set while the crate is not yet on layer 9, so it still lands. The later SetLayer alone has
    // to make it fall.
    world->IgnoreLayerCollision(0, 9);
    Seconds(0.5f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    crate.SetLayer(9);
    Seconds(0.5f);
    EXPECT_LT(crate.transform().position().y, 0.0f);
}

TEST_F(WorldTest, IgnoredColliderPairAskedAtStartPassesThrough) {
    GameObject& floor = Floor();
    GameObject& wheel = Object("Wheel", Vector3(-2.0f, 1.0f, 0.0f));
    wheel.AddComponent<CylinderCollider>()->direction = 2;
    wheel.AddComponent<Rigidbody>();
    wheel.AddComponent<PassThrough>()->other = floor.GetComponent<Collider>();
    // Built like the first wheel but without PassThrough, so its landing shows that only the one
    // pair is ignored.
    GameObject& other = Object("Other", Vector3(2.0f, 1.0f, 0.0f));
    other.AddComponent<CylinderCollider>()->direction = 2;
    other.AddComponent<Rigidbody>();
    Seconds(1.0f);
    EXPECT_LT(wheel.transform().position().y, -1.0f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(world->GetIgnoreCollision(*floor.GetComponent<Collider>(), *wheel.GetComponent<Collider>()));
}

TEST_F(WorldTest, RaycastReportsTheNearestColliderWithItsTag) {
    GameObject& floor = Floor();
    GameObject& ramp = Object("Ramp", Vector3(0.0f, 0.5f, 0.0f));
    ramp.SetTag("wood");
    ramp.SetLayer(4);
    ramp.AddComponent<BoxCollider>();
    GameObject& gate = Object("Gate", Vector3(0.0f, 2.0f, 0.0f));
    // Top to bottom under the ray from y 5: the gate spans 2.5 to 1.5, the ramp 1 to 0, and the
    // floor's top is at 0. The ramp is therefore hit after 5 - 1 = 4 m.
    gate.AddComponent<BoxCollider>()->isTrigger = true;

    RaycastHit hit;
    ASSERT_TRUE(world->Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Gate") << "triggers count by default";
    ASSERT_TRUE(world->Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 100.0f, kAllLayers,
                               QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().tag(), "wood");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), &ramp.transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Changes what a call without a trigger argument does, as in the next two raycasts. Masking
    // out layer 4 then also removes the ramp and leaves the floor.
    world->queriesHitTriggers = false;
    ASSERT_TRUE(
        world->Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 100.0f, ~LayerBit(4)));
    EXPECT_EQ(hit.collider, floor.GetComponent<Collider>());
    // A length of 3.5 ends at y 1.5, above the ramp's top, and the gate is still skipped by the
    // field set above.
    EXPECT_FALSE(world->Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 3.5f));

    // A probe from a wheel's centre sees the ground under it, not the wheel.
    GameObject& wheel = Object("Wheel", Vector3(3.0f, 0.35f, 0.0f));
    auto* tyre = wheel.AddComponent<CylinderCollider>();
    tyre->radius = 0.35f;
    tyre->height = 0.2f;
    // Lays the cylinder on its round side, so it rests with its centre at the radius, 0.35, and
    // not at half its height, 0.1.
    tyre->direction = 2;
    wheel.AddComponent<Rigidbody>();
    Seconds(0.5f);
    // The ray starts inside the wheel's own collider. Its 0.4 m reach just 0.05 m past the tread.
    ASSERT_TRUE(world->Raycast(wheel.transform().position(), Vector3(0.0f, -1.0f, 0.0f), hit, 0.4f));
    EXPECT_EQ(hit.collider->gameObject().tag(), "Ground");
    EXPECT_NEAR(hit.distance, 0.35f, 0.02f);
}

}
}
