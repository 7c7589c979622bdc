/*
 * Exercises the simulation directly, without objects or components, through body and shape ids.
 * Contacts are read as events after each step, gathered for one shape pair by EventLog and
 * compared as text, while filters are judged by where the bodies end up. A body may carry several
 * shapes, and events, ignored pairs and ray hits all name the shape, not the body. Raycasts come
 * last and use only shapes that have not been stepped.
 */
#include "SimulationFixture.h"

#include <gmock/gmock.h>
#include <string>

namespace engine::test {
namespace {

using Kind = ContactEvent::Kind;

/// Events of one shape pair, in order, as "enter stay stay exit".
class EventLog {
public:
    // Call once after each Step. Events are appended, so reading the same batch twice would count
    // it twice.
    void Take(const PhysicsSimulation& sim, ShapeId a, ShapeId b) { Take(sim.events(), a, b); }
    // Also takes a list directly, for events that RemoveShape returns instead of leaving them in
    // the simulation.
    void Take(const std::vector<ContactEvent>& events, ShapeId a, ShapeId b) {
        for (const ContactEvent& e : events) {
            // The order of the two shapes within an event is not relied on, so both are accepted.
            if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) {
                names.push_back(Name(e.kind));
                // Kept with its own a and b, because the sign of relativeVelocity depends on which
                // shape is which.
                last = e;
            }
        }
    }
    static std::string Name(Kind kind) {
        switch (kind) {
        case Kind::TriggerEnter:
            return "enter";
        case Kind::TriggerStay:
            return "stay";
        case Kind::TriggerExit:
            return "exit";
        case Kind::CollisionEnter:
            return "collision";
        }
        // Reached only by a value outside the four kinds; the switch has no default.
        return "?";
    }
    /// Repeated names folded: "enter stay... exit".
    std::string Folded() const {
        std::string out;
        std::string previous;
        for (const std::string& n : names) {
            // For "enter stay stay stay exit" the second stay adds the dots, the third finds them
            // there and adds nothing, and exit follows after a space. `previous` starts empty,
            // which matches no name, so the first one is written out in full.
            if (n == previous) {
                if (!out.ends_with("...")) {
                    out += "...";
                }
                continue;
            }
            out += (out.empty() ? "" : " ") + n;
            previous = n;
        }
        return out;
    }
    std::vector<std::string> names;
    ContactEvent last;
};

TEST_F(SimulationTest, TriggerReportsEnterStayExitInOrder) {
    sim.SetGravity(Vector3(0.0f));
    // Half the gate's thickness, 0.5, plus the ball's radius, 0.25, gives the 0.75 m used in the
    // count below.
    const ShapeId gate = StaticBox(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.5f, 2.0f, 2.0f), 0, true);
    const BodyId ball = Ball(Vector3(-3.0f, 0.0f, 0.0f), 0.25f);
    // The helper returns the body and leaves the shape's id in lastShape, so it is read before
    // another shape is made.
    const ShapeId ballShape = lastShape;
    sim.SetVelocity(ball, Vector3(4.0f, 0.0f, 0.0f));
    EventLog log;
    for (int i = 0; i < 100; ++i) {
        sim.Step(kStep);
        log.Take(sim, gate, ballShape);
    }
    EXPECT_EQ(log.Folded(), "enter stay... exit");
    // The ball's centre is within 0.75 m of the gate's for 18 steps at 0.08 m a step: one enter, 17 stays.
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "stay"), 17);
    EXPECT_NEAR(sim.velocity(ball).x, 4.0f, 1e-4f) << "a trigger never pushes";
}

TEST_F(SimulationTest, TriggerOnAMovingBodyMeetsStaticGround) {
    Floor();
    BodySettings settings;
    settings.pose.position = Vector3(0.0f, 2.0f, 0.0f);
    const BodyId body = sim.CreateBody(settings);
    ShapeSettings solid;
    solid.halfExtents = Vector3(0.5f);
    sim.AddShape(body, solid);
    ShapeSettings sensor;
    sensor.type = ShapeType::Sphere;
    sensor.radius = 0.3f;
    // The sphere reaches 0.6 + 0.3 = 0.9 m below the body's centre, 0.4 m below the solid box. It
    // enters the ground first, and if it carried weight the body would rest at 0.9 and not at 0.5.
    sensor.localPose.position = Vector3(0.0f, -0.6f, 0.0f);
    sensor.isTrigger = true;
    const ShapeId sensorShape = sim.AddShape(body, sensor);
    EventLog log;
    for (int i = 0; i < 150; ++i) {
        sim.Step(kStep);
        for (const ContactEvent& e : sim.events()) {
            // Any partner counts here, so the events are filtered by the sensor alone and not
            // through Take.
            if (e.a == sensorShape || e.b == sensorShape) {
                log.names.push_back(EventLog::Name(e.kind));
            }
        }
    }
    ASSERT_FALSE(log.names.empty()) << "the trigger, riding the body, reached the ground";
    EXPECT_EQ(log.names.front(), "enter");
    EXPECT_NEAR(sim.bodyPose(body).position.y, 0.5f, 0.03f) << "the trigger does not hold the body up";
}

TEST_F(SimulationTest, RemovingAShapeEndsItsTriggerContacts) {
    sim.SetGravity(Vector3(0.0f));
    const ShapeId zone = StaticBox(Vector3(0.0f), Vector3(2.0f), 0, true);
    Ball(Vector3(0.0f), 0.3f);
    const ShapeId ballShape = lastShape;
    sim.Step(kStep);
    EventLog log;
    log.Take(sim, zone, ballShape);
    // The exit comes back from RemoveShape itself. The id is used afterwards only to match events.
    log.Take(sim.RemoveShape(zone), zone, ballShape);
    // One more step shows that the exit is not reported a second time.
    sim.Step(kStep);
    log.Take(sim, zone, ballShape);
    EXPECT_EQ(log.Folded(), "enter exit");
}

TEST_F(SimulationTest, CollisionEnterCarriesTheImpactVelocity) {
    const ShapeId floor = Floor();
    const BodyId ball = Ball(Vector3(0.0f, 5.5f, 0.0f));
    const ShapeId ballShape = lastShape;
    EventLog log;
    for (int i = 0; i < 100; ++i) {
        sim.Step(kStep);
        log.Take(sim, floor, ballShape);
    }
    ASSERT_EQ(log.names, std::vector<std::string>{"collision"}) << "one enter while resting";
    // Dropped 5 m: about sqrt(2 g h) = 9.9 m/s, within a step's worth of gravity.
    const float speed = glm::length(log.last.relativeVelocity);
    EXPECT_NEAR(speed, 9.9f, 0.3f);
    // With the floor as a, the value is the ball's downward velocity and is negated. With the ball
    // as a, it is the floor seen from the ball and already points up.
    const float upward = log.last.a == floor ? -log.last.relativeVelocity.y : log.last.relativeVelocity.y;
    EXPECT_GT(upward, 9.0f) << "b's velocity relative to a";
    EXPECT_NEAR(log.last.point.y, 0.0f, 0.05f);
    (void)ball;
}

TEST_F(SimulationTest, CompoundChildrenReportTheirOwnContacts) {
    const ShapeId left = StaticBox(Vector3(-2.0f, -0.5f, 0.0f), Vector3(1.0f, 0.5f, 1.0f));
    // The tops differ, 0 on the left and 0.2 on the right, so the right foot lands first and the
    // body tips onto the left one. Each contact has to be reported in its own step.
    const ShapeId right = StaticBox(Vector3(2.0f, -0.3f, 0.0f), Vector3(1.0f, 0.5f, 1.0f));
    BodySettings settings;
    settings.pose.position = Vector3(0.0f, 1.0f, 0.0f);
    const BodyId body = sim.CreateBody(settings);
    ShapeSettings foot;
    foot.halfExtents = Vector3(0.3f);
    foot.localPose.position = Vector3(-2.0f, 0.0f, 0.0f);
    const ShapeId leftFoot = sim.AddShape(body, foot);
    foot.localPose.position = Vector3(2.0f, 0.0f, 0.0f);
    const ShapeId rightFoot = sim.AddShape(body, foot);
    EventLog ll;
    EventLog lr;
    EventLog rl;
    EventLog rr;
    for (int i = 0; i < 100; ++i) {
        sim.Step(kStep);
        ll.Take(sim, leftFoot, left);
        lr.Take(sim, leftFoot, right);
        rl.Take(sim, rightFoot, left);
        rr.Take(sim, rightFoot, right);
    }
    EXPECT_EQ(ll.Folded(), "collision");
    EXPECT_EQ(rr.Folded(), "collision");
    // The crossed pairs lie 4 m apart. An event here would mean that a contact was credited to the
    // body as a whole.
    EXPECT_EQ(lr.Folded(), "");
    EXPECT_EQ(rl.Folded(), "");
}

TEST_F(SimulationTest, LayerMatrixDecidesAndCanChangeAtRunTime) {
    Floor(0);
    const BodyId blocked = Box(Vector3(-3.0f, 1.0f, 0.0f), Vector3(0.5f), 1.0f, 8);
    const BodyId resting = Box(Vector3(3.0f, 1.0f, 0.0f), Vector3(0.5f), 1.0f, 9);
    sim.SetLayerCollision(8, 0, false);
    EXPECT_FALSE(sim.LayersCollide(0, 8)) << "the matrix is symmetric";
    Simulate(1.5f);
    EXPECT_LT(sim.bodyPose(blocked).position.y, -2.0f) << "layer 8 falls through the floor";
    EXPECT_NEAR(sim.bodyPose(resting).position.y, 0.5f, 0.02f);

    // Changed while resting: the pair already in contact goes too.
    sim.SetLayerCollision(9, 0, false);
    // Half a second of fall is about 1.2 m, enough to take the box from 0.5 to below zero, but
    // only if the existing contact is dropped.
    Simulate(0.5f);
    EXPECT_LT(sim.bodyPose(resting).position.y, 0.0f);
    sim.SetLayerCollision(9, 0, true);
    // A fresh box is needed, since the old one is already below the floor's surface when the
    // layers meet again.
    const BodyId again = Box(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f), 1.0f, 9);
    Simulate(1.0f);
    EXPECT_NEAR(sim.bodyPose(again).position.y, 0.5f, 0.02f);
}

TEST_F(SimulationTest, LayersApartStopTouchingBodiesColliding) {
    sim.SetGravity(Vector3(0.0f));
    const BodyId a = Box(Vector3(-2.0f, 0.0f, 0.0f), Vector3(0.5f), 1.0f, 3);
    const BodyId b = Box(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.5f), 1.0f, 3);
    // A layer can be set apart from itself, which is the diagonal of the matrix.
    sim.SetLayerCollision(3, 3, false);
    // 4 m/s for one second leads from x -2 to 2, straight through b. That b stays put shows that
    // no impulse was passed.
    sim.SetVelocity(a, Vector3(4.0f, 0.0f, 0.0f));
    Simulate(1.0f);
    EXPECT_NEAR(sim.bodyPose(a).position.x, 2.0f, 0.01f) << "passes through its own layer";
    EXPECT_NEAR(sim.bodyPose(b).position.x, 0.0f, 1e-4f);
}

TEST_F(SimulationTest, IgnoredPairPassesWhileOthersCollide) {
    const ShapeId floor = Floor();
    const BodyId ghost = Box(Vector3(-3.0f, 1.0f, 0.0f));
    const ShapeId ghostShape = lastShape;
    const BodyId solid = Box(Vector3(3.0f, 1.0f, 0.0f));
    sim.SetShapePairIgnored(ghostShape, floor, true);
    // Asked with the shapes swapped: the order in which a pair is named does not matter.
    EXPECT_TRUE(sim.ShapePairIgnored(floor, ghostShape));
    Simulate(1.0f);
    EXPECT_LT(sim.bodyPose(ghost).position.y, -0.5f);
    EXPECT_NEAR(sim.bodyPose(solid).position.y, 0.5f, 0.02f);

    // Within one compound: one child passes, its sibling lands.
    BodySettings settings;
    settings.pose.position = Vector3(0.0f, 1.0f, 8.0f);
    const BodyId pair = sim.CreateBody(settings);
    ShapeSettings child;
    child.halfExtents = Vector3(0.3f);
    child.localPose.position = Vector3(0.0f, 0.0f, 0.0f);
    const ShapeId low = sim.AddShape(pair, child);
    // The upper child's underside is 1 - 0.3 = 0.7 m above the body's origin. Once the lower child
    // has sunk through, the body therefore comes to rest at y -0.7.
    child.localPose.position = Vector3(0.0f, 1.0f, 0.0f);
    sim.AddShape(pair, child);
    sim.SetShapePairIgnored(low, floor, true);
    Simulate(1.5f);
    EXPECT_NEAR(sim.bodyPose(pair).position.y, -0.7f, 0.03f) << "the upper child stands on the floor";
}

TEST_F(SimulationTest, RaycastHitsTheNearestShapeOnTheMask) {
    const ShapeId near = StaticBox(Vector3(2.0f, 0.0f, 0.0f), Vector3(0.5f), 1);
    const ShapeId middle = StaticBox(Vector3(4.0f, 0.0f, 0.0f), Vector3(0.5f), 2);
    // Behind the middle box on the same layer, spanning 4.75 to 5.25, so it is hit only by a ray
    // that starts past the middle box's near face.
    const ShapeId sensor = StaticBox(Vector3(5.0f, 0.0f, 0.0f), Vector3(0.25f), 2, true);
    const ShapeId far = StaticBox(Vector3(6.0f, 0.0f, 0.0f), Vector3(0.5f), 3);
    const Vector3 origin(0.0f);
    const Vector3 right(1.0f, 0.0f, 0.0f);

    struct Case {
        std::uint32_t mask;
        bool triggers;
        float maxDistance;
        // 0 stands for no hit. The distances are the near faces: 2 - 0.5 = 1.5, then 3.5 and 5.5.
        ShapeId expected;
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, true, 100.0f, near, 1.5f},
        {~LayerBit(1), true, 100.0f, middle, 3.5f},
        {LayerBit(3) | LayerBit(2), true, 100.0f, middle, 3.5f},
        {LayerBit(2), true, 100.0f, middle, 3.5f},
        {LayerBit(3), true, 100.0f, far, 5.5f},
        {kAllLayers, true, 1.0f, 0, 0.0f},
        {0, true, 100.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // The direction is 3 long on purpose. Distances must still come out in metres and
        // maxDistance must not stretch with it.
        const auto hit = sim.Raycast(origin, right * 3.0f, c.maxDistance, c.mask, c.triggers);
        if (c.expected == 0) {
            EXPECT_FALSE(hit.has_value()) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << "mask " << c.mask;
        EXPECT_EQ(hit->shape, c.expected) << "mask " << c.mask;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
    // From inside the middle box: its own inside is not hit; the trigger can be skipped.
    const auto fromInside = sim.Raycast(Vector3(4.0f, 0.0f, 0.0f), right, 100.0f, LayerBit(2), true);
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->shape, sensor);
    const auto noTriggers = sim.Raycast(Vector3(4.0f, 0.0f, 0.0f), right, 100.0f, kAllLayers, false);
    ASSERT_TRUE(noTriggers.has_value());
    // The near box lies behind the origin, the middle one surrounds it and the sensor is skipped,
    // which leaves the far box.
    EXPECT_EQ(noTriggers->shape, far);
}

TEST_F(SimulationTest, RaycastFindsMovingBodiesAndTriangleMeshes) {
    BodySettings ground;
    ground.motion = MotionType::Static;
    ShapeSettings mesh;
    mesh.type = ShapeType::TriangleMesh;
    // A slope rising from y 0 at z -10 to y 2 at z 10, so it is at y 1 under the ray. The index
    // order gives both triangles a normal that points up.
    mesh.mesh =
        std::make_shared<CollisionMesh>(CollisionMesh{{Vector3(-10.0f, 0.0f, -10.0f), Vector3(10.0f, 0.0f, -10.0f),
                                             Vector3(10.0f, 2.0f, 10.0f), Vector3(-10.0f, 2.0f, 10.0f)},
                                            {0, 2, 1, 0, 3, 2}});
    const ShapeId track = sim.AddShape(sim.CreateBody(ground), mesh);
    const auto down = sim.Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->shape, track);
    EXPECT_NEAR(down->point.y, 1.0f, 1e-4f);
    // A rise of 2 over a run of 20 gives a normal along (0, 20, -2), with y about 0.995.
    EXPECT_NEAR(down->normal.y, glm::normalize(Vector3(0.0f, 20.0f, -2.0f)).y, 1e-4f);

    const BodyId box = Box(Vector3(0.0f, 3.0f, 0.0f));
    const ShapeId boxShape = lastShape;
    // No step has run since the box was made, so it must be found as soon as it exists. Its top is
    // at 3.5, 1.5 m below the origin.
    const auto onBox = sim.Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(onBox.has_value());
    EXPECT_EQ(onBox->shape, boxShape);
    EXPECT_NEAR(onBox->distance, 1.5f, 1e-3f);
    // Probing down from the body's centre passes its own inside.
    const auto fromCentre = sim.Raycast(sim.bodyPose(box).position, Vector3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(fromCentre.has_value());
    EXPECT_EQ(fromCentre->shape, track);
}

}
}
