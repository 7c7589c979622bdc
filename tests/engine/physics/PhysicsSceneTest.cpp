/*
 * Tests physics components as scene data brings them in: a JSON scene is written to a file, loaded
 * by the engine, and its objects are then inspected and simulated. The fixture tests cover field
 * parsing, messages for bad fields, and contacts across a scene change. The determinism test
 * builds a complete engine twice, lets a scripted component drive the same vehicle, and compares
 * the final poses bit by bit.
 */
#include "WorldFixture.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace engine::test {
namespace {

/// A small vehicle with a ragdoll-style hips joint on a ramp of triangles, as scene data.
constexpr const char* kVehicleScene = R"({
  "format": 1, "name": "PhysicsSample",
  "objects": [
    {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 6], "material": {"friction": 0.9, "bounciness": 0.1}}}]},
    {"name": "Ramp", "tag": "wood", "position": [6, 0, 0],
     "components": [{"type": "MeshCollider", "fields": {
       "vertices": [[0, 0, -3], [0, 0, 3], [4, 1.5, -3], [4, 1.5, 3]],
       "triangles": [0, 1, 2, 1, 3, 2]}}]},
    {"name": "Bike", "layer": "Motorcycle", "position": [0, 1.2, 0],
     "components": [
       {"type": "Rigidbody", "fields": {"mass": 120, "maxAngularVelocity": 20,
         "constraints": ["FreezePositionZ", "FreezeRotationX", "FreezeRotationY"],
         "collisionDetectionMode": "Continuous", "automaticCenterOfMass": false, "centerOfMass": [0, -0.2, 0]}},
       {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1.6, "direction": 0, "center": [0, 0.1, 0]}}],
     "children": [
       {"name": "FrontWheel", "layer": "Motorcycle", "position": [0.8, -0.6, 0],
        "components": [
          {"type": "Rigidbody", "fields": {"mass": 10, "maxAngularVelocity": 60, "constraints": 56}},
          {"type": "CylinderCollider", "fields": {"radius": 0.35, "height": 0.2, "direction": 2, "material": {"friction": 1.2}}},
          {"type": "HingeJoint", "fields": {"connectedBody": "Bike", "axis": [0, 0, 1]}}]},
       {"name": "RearWheel", "layer": "Motorcycle", "position": [-0.8, -0.6, 0],
        "components": [
          {"type": "Rigidbody", "fields": {"mass": 10, "maxAngularVelocity": 60, "constraints": 56}},
          {"type": "CylinderCollider", "fields": {"radius": 0.35, "height": 0.2, "direction": 2, "material": {"friction": 1.2}}},
          {"type": "HingeJoint", "fields": {"connectedBody": "Bike", "axis": [0, 0, 1]}}]},
       {"name": "Hips", "layer": "Ragdoll", "position": [0, 0.6, 0],
        "components": [
          {"type": "Rigidbody", "fields": {"mass": 20}},
          {"type": "SphereCollider", "fields": {"radius": 0.2}},
          {"type": "ConfigurableJoint", "fields": {"connectedBody": "Bike",
            "xMotion": "Limited", "yMotion": 1, "zMotion": "Locked",
            "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": 0,
            "linearLimit": 0.3, "targetPosition": [0.1, 0, 0],
            "xDrive": {"positionSpring": 3000, "positionDamper": 200},
            "yDrive": {"positionSpring": 3000, "positionDamper": 200}}}]}
     ]}
  ]
})";

class SceneTest : public WorldTest {
protected:
    // Each call overwrites the same file. The temporary stream closes at the end of its statement,
    // so the text is on disk before the loader opens it.
    Scene& Load(const std::string& text) {
        const auto file = dataDir.path() / "physics_scene.json";
        std::ofstream(file) << text;
        return engine->scenes().LoadSceneFile(file);
    }
};

TEST_F(SceneTest, SceneFilesSetEveryPhysicsField) {
    // The capture starts before loading so that the check for zero log lines below covers the load
    // itself.
    LogCapture log;
    Load(kVehicleScene);
    GameObject* bike = engine->Find("Bike");
    ASSERT_NE(bike, nullptr);
    auto* body = bike->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 120.0f);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezePositionZ |
                                     RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY);
    EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::Continuous);
    EXPECT_FALSE(body->automaticCenterOfMass);
    // The wheel gives its constraints as the number 56 and the chassis as three names; both forms
    // must end in the same flags.
    EXPECT_EQ(bike->FindChild("RearWheel")->GetComponent<Rigidbody>()->constraints, body->constraints);
    auto* capsule = bike->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 0);
    EXPECT_EQ(capsule->center, Vector3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(engine->Find("Ground")->GetComponent<BoxCollider>()->material.friction, 0.9f);
    EXPECT_EQ(engine->Find("Ground")->GetComponent<BoxCollider>()->material.bounciness, 0.1f);
    auto* wheel = bike->FindChild("FrontWheel");
    EXPECT_EQ(wheel->GetComponent<CylinderCollider>()->material.friction, 1.2f);
    EXPECT_EQ(wheel->GetComponent<CylinderCollider>()->material.bounciness, 0.0f) << "left out: the default";
    // The scene names the connected body by its object; loading has to turn that name into the
    // Rigidbody of the parent.
    EXPECT_EQ(wheel->GetComponent<HingeJoint>()->connectedBody, body);
    auto* hips = bike->FindChild("Hips")->GetComponent<ConfigurableJoint>();
    EXPECT_EQ(hips->xMotion, ConfigurableJointMotion::Limited);
    // The y motion is written as 1 and the angular z motion as 0, so these checks also fix the
    // numeric values of Limited and Locked.
    EXPECT_EQ(hips->yMotion, ConfigurableJointMotion::Limited);
    EXPECT_EQ(hips->zMotion, ConfigurableJointMotion::Locked);
    EXPECT_EQ(hips->angularZMotion, ConfigurableJointMotion::Locked);
    EXPECT_EQ(hips->xDrive.positionSpring, 3000.0f);
    EXPECT_EQ(hips->targetPosition, Vector3(0.1f, 0.0f, 0.0f));
    EXPECT_EQ(engine->Find("Ramp")->GetComponent<MeshCollider>()->triangles.size(), 6u);
    EXPECT_EQ(log.Lines().size(), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);

    // It rolls: the bike settles on its wheels, held in its plane, and a copy of it works as well.
    Seconds(2.0f);
    // The ground box is centred at -0.5 and 1 m high, so its top is at 0; the wheel centres rest
    // at 0.35 and the chassis at 0.35 + 0.6 = 0.95, down from 1.2.
    EXPECT_NEAR(bike->transform().position().y, 0.95f, 0.1f) << "wheels of 0.35 m, 0.6 m below the chassis";
    // Exact, not near: the z position is frozen, so it must not drift at all.
    EXPECT_EQ(bike->transform().position().z, 0.0f);
    EXPECT_TRUE(wheel->GetComponent<HingeJoint>()->holds());
    GameObject& copy =
        engine->Instantiate(*bike, Vector3(-10.0f, 2.0f, 0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    Seconds(2.0f);
    // The copy starts higher, at y = 2, yet must settle at the same height, which it can do only
    // if its own wheels carry it.
    EXPECT_NEAR(copy.transform().position().y, bike->transform().position().y, 0.05f);
    EXPECT_NEAR(copy.FindChild("FrontWheel")->transform().position().x, -10.0f + 0.8f, 0.1f)
        << "the copy's joints join the copy's own bodies";
}

TEST_F(SceneTest, BadPhysicsFieldsAreNamedAndSkipped) {
    LogCapture log;
    // The messages below are provoked on purpose, so they are kept out of the test output; the
    // capture still receives them.
    Log::SetEcho(false);
    Load(R"({"format": 1, "name": "Bad", "objects": [
      {"name": "A", "components": [
        {"type": "Rigidbody", "fields": {"constraints": ["FreezeSideways"], "collisionDetectionMode": 9}},
        {"type": "BoxCollider", "fields": {"material": {"friction": "lots", "grip": 2}}},
        {"type": "ConfigurableJoint", "fields": {"xMotion": "Loose"}}]}]})");
    // Each message carries the path to the faulty value, with indices for objects, components and
    // list entries, so the last 0 here is the first name in the constraints list.
    EXPECT_TRUE(
        log.Contains("/objects/0/components/0/fields/constraints/0: expected a number or one of None"));
    EXPECT_TRUE(
        log.Contains("/objects/0/components/0/fields/collisionDetectionMode: expected a whole number"));
    EXPECT_TRUE(log.Contains("/objects/0/components/1/fields/material/friction: expected a number"));
    EXPECT_TRUE(log.Contains("/objects/0/components/1/fields/material/grip: unknown key 'grip'"));
    EXPECT_TRUE(log.Contains(
        "/objects/0/components/2/fields/xMotion: expected a number or one of Locked, Limited, Free"));
    GameObject* a = engine->Find("A");
    ASSERT_NE(a, nullptr);
    // A value of the wrong type leaves the field at its default, here 0.6.
    EXPECT_EQ(a->GetComponent<BoxCollider>()->material.friction, 0.6f);
    Seconds(0.5f);
    // Falling also shows that neither the refused constraint nor the refused joint motion ended up
    // holding the body along y.
    EXPECT_LT(a->transform().position().y, -0.5f) << "the body still falls";
    Log::SetEcho(true);
}

TEST_F(SceneTest, LeavingASceneEndsItsContactsSilently) {
    // Without gravity the ball stays at the origin, inside the 4 m trigger box, for the whole
    // test.
    world->SetGravity(Vector3(0.0f));
    Load(R"({"format": 1, "name": "Zone", "objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}}]}]})");
    GameObject& ball = Object("Ball", Vector3(0.0f));
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    auto* probe = ball.AddComponent<ContactProbe>();
    // The ball has to outlive the next load, or there would be no probe left to hear a wrong exit
    // event.
    engine->DontDestroyOnLoad(ball);
    Seconds(0.04f);
    EXPECT_EQ(probe->Folded(), "enter Zone, stay Zone");
    // Cleared so that the check after the second load sees only what happened since.
    probe->heard.clear();
    Load(R"({"format": 1, "name": "Next", "objects": []})");
    Seconds(0.1f);
    EXPECT_EQ(probe->Folded(), "") << "no exit from a scene that went away";
    EXPECT_EQ(engine->Find("Ball"), &ball);
}

/// Drives the scripted ride: throttle on the rear wheel, a lean, a jump, a crash that drops the joints.
class ScriptedRider : public Component {
public:
    // Counts fixed updates and is raised before use, so the first update runs as step 1. The
    // script depends on this count alone, not on time, which keeps two rides alike.
    int step = 0;

protected:
    void FixedUpdate() override {
        GameObject& bike = gameObject();
        auto* chassis = bike.GetComponent<Rigidbody>();
        auto* rear = bike.FindChild("RearWheel")->GetComponent<Rigidbody>();
        ++step;
        if (step < 150) {
            // An impulse of torque times step length, -60 * 0.02 = -1.2, on each of steps 1 to
            // 149. Negative spin about z rolls the wheel towards +x, where the ramp stands.
            rear->AddTorque(Vector3(0.0f, 0.0f, -60.0f * 0.02f), ForceMode::Impulse);
        }
        if (step > 60 && step < 100) {
            // Positive torque about z lifts the front, which lies at +x. It acts on steps 61 to
            // 99, so the upward push at step 80 falls in the middle of it.
            chassis->AddTorque(Vector3(0.0f, 0.0f, 20.0f * 100.0f * 0.02f), ForceMode::Force);
        }
        if (step == 80) {
            chassis->AddForce(Vector3(0.0f, 4000.0f, 0.0f));
        }
        if (step == 200) {
            // Asking for the base type Joint finds both wheel hinges and the hips joint in one
            // pass.
            for (Joint* joint : bike.GetComponentsInChildren<Joint>()) {
                engine().Destroy(*joint);
            }
            auto* world = engine().GetSubsystem<PhysicsWorld>();
            // Undoes the layer exclusion set up in RideOnce, so the parts can hit each other once
            // they are loose.
            world->IgnoreLayerCollision(8, 9, false);
        }
        // The guard is needed because the script goes on after the joints are destroyed. The
        // target swings by 0.2 m at most, inside the joint's linear limit of 0.3.
        if (auto* hips = bike.FindChild("Hips")->GetComponent<ConfigurableJoint>()) {
            hips->targetPosition = Vector3(0.2f * std::sin(0.05f * static_cast<float>(step)), 0.0f, 0.0f);
        }
    }
};

// Builds everything anew, from the data folder to the engine, so that no state carries over from
// one ride to the next. The fixed frame time and seed remove the clock and chance as sources of
// difference.
std::vector<float> RideOnce(const std::string& scene) {
    testing_support::TempDir folder;
    EngineConfig config;
    config.dataDir = folder.path();
    config.assetsDir = testing_support::TestDataDir();
    config.headless = true;
    config.headlessFrameTime = 1.0f / 60.0f;
    config.seed = 11;
    Engine engine(config);
    // The component types must be registered before the scene is loaded, since the file refers to
    // them by name.
    RegisterPhysicsComponents(engine.registry());
    engine.AddSubsystem<PhysicsWorld>().IgnoreLayerCollision(8, 9);
    const auto file = folder.path() / "ride.json";
    std::ofstream(file) << scene;
    engine.scenes().LoadSceneFile(file);
    engine.Find("Bike")->AddComponent<ScriptedRider>();
    // 600 frames of 1/60 s make 10 s, which leaves time for the loose parts to tumble after the
    // joints are dropped.
    engine.RunFrames(600);
    std::vector<float> state;
    // Four objects with seven floats each give 28 values; the order is fixed, and the chassis x
    // comes first.
    for (const char* name : {"Bike", "Bike/FrontWheel", "Bike/RearWheel", "Bike/Hips"}) {
        const Transform& t = engine.Find(name)->transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return state;
}

TEST(PhysicsDeterminism, ScriptedRideTwiceGivesTheSameBits) {
    const std::vector<float> first = RideOnce(kVehicleScene);
    const std::vector<float> second = RideOnce(kVehicleScene);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than ==, as it also tells 0.0 from -0.0. The sizes must match
    // first, because memcmp reads the same length from both vectors.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The first value is the chassis x, which starts at 0. Without this check two rides in which
    // nothing moved would pass as well.
    EXPECT_GT(first[0], 3.0f) << "the ride went somewhere";
}

}
}
