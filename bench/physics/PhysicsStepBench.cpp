// Cost of one fixed physics step for a 16-body vehicle with its ragdoll rider on a triangle-mesh track:
// through the scene objects (PhysicsWorld::FixedStep: pushes, Bullet, write-back, contacts) and raw
// (PhysicsSimulation::Step alone).

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kMotorcycle = 8;
constexpr int kRagdoll = 9;
constexpr float kStep = 0.02f;
constexpr int kTrackSegments = 2400;

// Leaves a body free to move in x and y and to turn about z. Rider parts don't get this; the
// joints, starting with the hips' locked z motion, tie them to the vehicle.
const RigidbodyConstraints kPlane = RigidbodyConstraints::FreezePositionZ |
                                    RigidbodyConstraints::FreezeRotationX |
                                    RigidbodyConstraints::FreezeRotationY;

// Handles that main and Drive need once the vehicle is built. The pointers are not owned: they
// refer to components of the engine's objects, so a Rig must not be used after its Engine is gone.
struct Rig {
    Rigidbody* chassis = nullptr;
    Rigidbody* rearWheel = nullptr;
    ConfigurableJoint* hips = nullptr;
    std::vector<Rigidbody*> bodies;
};

// The position is in world space although the part has a parent, so Vehicle's coordinates are not
// offsets from the root. The part comes back without a collider, which the caller has to add.
GameObject& Part(Engine& engine, Rig& rig, GameObject& parent, const std::string& name,
                 const Vector3& position, float mass, int layer) {
    GameObject& part = engine.CreateGameObject(name, &parent);
    part.transform().SetPosition(position);
    part.SetLayer(layer);
    auto* body = part.AddComponent<Rigidbody>();
    body->mass = mass;
    if (layer == kMotorcycle) {
        body->constraints = kPlane;
    }
    rig.bodies.push_back(body);
    return part;
}

void Capsule(GameObject& part, float radius, float height, int direction) {
    auto* capsule = part.AddComponent<CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    capsule->direction = direction;
}

// The part must already stand at its starting position, because the world anchor is converted to
// its local space here. The other object must already have a Rigidbody, as those made by Part do.
// Each call adds one more joint, so two calls on one part tie it to two bodies.
HingeJoint& Hinge(GameObject& part, GameObject& to, const Vector3& worldAnchor) {
    auto* hinge = part.AddComponent<HingeJoint>();
    hinge->connectedBody = to.GetComponent<Rigidbody>();
    hinge->anchor = part.transform().InverseTransformPoint(worldAnchor);
    hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
    return *hinge;
}

void Track(Engine& engine) {
    GameObject& track = engine.CreateGameObject("Track");
    track.SetTag("Ground");
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // 1.2 km: the vehicle never runs out of track while measured.
    for (int i = 0; i <= kTrackSegments; ++i) {
        // Runs from x = -20 at i = 0 to x = 1180 at i = 2400, so the vehicle, built around x = 0,
        // has 20 m of track behind it.
        const float x = -20.0f + 0.5f * static_cast<float>(i);
        const float y = 0.15f * std::sin(0.5f * x) + 0.03f * std::sin(2.3f * x);
        vertices.push_back(Vector3(x, y, -2.0f));
        vertices.push_back(Vector3(x, y, 2.0f));
    }
    for (int i = 0; i < kTrackSegments; ++i) {
        // Each cross-section has two vertices, the even index at z = -2 and the odd one at z = 2.
        // For i = 3, a is 6 and the quad becomes triangles 6, 7, 8 and 7, 9, 8, both wound the
        // same way.
        const int a = 2 * i;
        triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    track.AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(triangles));
}

/// Five vehicle bodies and an eleven-part rider, jointed as the game's templates are.
Rig Vehicle(Engine& engine) {
    Rig rig;
    GameObject& root = engine.CreateGameObject("Bike");
    root.transform().SetPosition(Vector3(0.0f, 1.2f, 0.0f));
    GameObject& chassis = Part(engine, rig, root, "body", Vector3(0.0f, 1.2f, 0.0f), 10.0f, kMotorcycle);
    chassis.AddComponent<BoxCollider>()->size = Vector3(1.4f, 0.4f, 0.3f);
    rig.chassis = chassis.GetComponent<Rigidbody>();
    GameObject& frontFork =
        Part(engine, rig, root, "frontFork", Vector3(0.7f, 0.9f, 0.0f), 1.0f, kMotorcycle);
    Capsule(frontFork, 0.05f, 0.6f, 1);
    GameObject& rearFork =
        Part(engine, rig, root, "rearFork", Vector3(-0.6f, 0.75f, 0.0f), 1.0f, kMotorcycle);
    rearFork.AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.08f, 0.1f);
    Hinge(frontFork, chassis, Vector3(0.7f, 1.15f, 0.0f)).useLimits = true;
    Hinge(rearFork, chassis, Vector3(-0.35f, 0.9f, 0.0f)).useLimits = true;
    for (auto [name, x, fork] :
         {std::tuple{"frontWheel", 0.75f, &frontFork}, std::tuple{"rearWheel", -0.8f, &rearFork}}) {
        GameObject& wheel = Part(engine, rig, root, name, Vector3(x, 0.6f, 0.0f), 2.0f, kMotorcycle);
        auto* tyre = wheel.AddComponent<CylinderCollider>();
        tyre->radius = 0.35f;
        tyre->height = 0.15f;
        tyre->direction = 2;
        tyre->material.friction = 1.0f;
        wheel.GetComponent<Rigidbody>()->maxAngularVelocity = 60.0f;
        wheel.GetComponent<Rigidbody>()->collisionDetectionMode = CollisionDetectionMode::Continuous;
        Hinge(wheel, *fork, Vector3(x, 0.6f, 0.0f));
        // Compared as a std::string because name is a plain pointer, and == on it would compare
        // addresses instead of text.
        if (std::string(name) == "rearWheel") {
            rig.rearWheel = wheel.GetComponent<Rigidbody>();
        }
    }

    GameObject& rider = engine.CreateGameObject("Rider", &root);
    GameObject& hips = Part(engine, rig, rider, "Hips", Vector3(-0.2f, 1.6f, 0.0f), 1.5f, kRagdoll);
    hips.AddComponent<SphereCollider>()->radius = 0.15f;
    // The hips ride on the chassis with some play: up to 0.3 in x and y and 20 about z, the rest
    // locked. Drive shifts targetPosition by at most 0.2 along x, which stays inside that limit.
    rig.hips = hips.AddComponent<ConfigurableJoint>();
    rig.hips->connectedBody = rig.chassis;
    rig.hips->zMotion = ConfigurableJointMotion::Locked;
    rig.hips->angularXMotion = ConfigurableJointMotion::Locked;
    rig.hips->angularYMotion = ConfigurableJointMotion::Locked;
    rig.hips->angularZMotion = ConfigurableJointMotion::Limited;
    rig.hips->angularZLimit = 20.0f;
    rig.hips->xMotion = ConfigurableJointMotion::Limited;
    rig.hips->yMotion = ConfigurableJointMotion::Limited;
    rig.hips->linearLimit = 0.3f;
    rig.hips->xDrive = {300.0f, 15.0f};
    rig.hips->yDrive = {300.0f, 15.0f};
    GameObject& torso = Part(engine, rig, rider, "MainBody", Vector3(-0.1f, 2.0f, 0.0f), 2.0f, kRagdoll);
    torso.SetTag("MainBody");
    Capsule(torso, 0.15f, 0.6f, 1);
    Hinge(torso, hips, Vector3(-0.15f, 1.7f, 0.0f));
    GameObject& head = Part(engine, rig, rider, "Head", Vector3(-0.05f, 2.45f, 0.0f), 0.5f, kRagdoll);
    head.AddComponent<SphereCollider>()->radius = 0.12f;
    Hinge(head, torso, Vector3(-0.05f, 2.3f, 0.0f));
    for (float side : {-1.0f, 1.0f}) {
        const float z = 0.2f * side;
        GameObject& upperArm = Part(engine, rig, rider, "UpperArm", Vector3(0.1f, 2.05f, z), 0.3f, kRagdoll);
        Capsule(upperArm, 0.05f, 0.35f, 0);
        Hinge(upperArm, torso, Vector3(-0.05f, 2.15f, z));
        GameObject& forearm = Part(engine, rig, rider, "Forearm", Vector3(0.4f, 1.85f, z), 0.2f, kRagdoll);
        Capsule(forearm, 0.04f, 0.35f, 0);
        Hinge(forearm, upperArm, Vector3(0.25f, 1.95f, z));
        // A second hinge on the same forearm holds it to the chassis and closes a loop through
        // upper arm, torso and hips. The shin does the same through the thigh.
        Hinge(forearm, chassis, Vector3(0.55f, 1.75f, z));
        GameObject& thigh = Part(engine, rig, rider, "Thigh", Vector3(0.05f, 1.55f, z), 0.6f, kRagdoll);
        Capsule(thigh, 0.07f, 0.45f, 0);
        Hinge(thigh, hips, Vector3(-0.15f, 1.6f, z));
        GameObject& shin = Part(engine, rig, rider, "Shin", Vector3(0.25f, 1.25f, z), 0.4f, kRagdoll);
        Capsule(shin, 0.06f, 0.45f, 1);
        Hinge(shin, thigh, Vector3(0.25f, 1.5f, z));
        Hinge(shin, chassis, Vector3(0.25f, 1.05f, z));
    }
    return rig;
}

/// What the motorcycle controller does every step: throttle, a lean, the hips pose and the ground probe.
void Drive(PhysicsWorld& world, Rig& rig, int step) {
    // An impulse isn't scaled by the step length, so the torque is multiplied by it here: 60 *
    // 0.02 = 1.2 per step. The negative sign rolls the wheel towards +x, the direction main
    // reports as travel.
    rig.rearWheel->AddTorque(Vector3(0.0f, 0.0f, -60.0f * kStep), ForceMode::Impulse);
    // Follows the step number and not a clock, so the inputs don't depend on how fast the machine
    // is. One full swing takes about 314 steps.
    const float lean = std::sin(0.02f * static_cast<float>(step));
    rig.chassis->AddTorque(Vector3(0.0f, 0.0f, lean * 20.0f * 100.0f * kStep * 0.1f));
    rig.hips->targetPosition = Vector3(0.2f * lean, 0.0f, 0.0f);
    RaycastHit hit;
    world.Raycast(rig.rearWheel->position(), -rig.chassis->rotation() * Vector3(0.0f, 1.0f, 0.0f), hit, 0.4f);
}

// Works on a copy, so the caller's order survives the sort. The input must not be empty, and an
// even count yields the upper middle value: index 1000 for 2000 samples.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

/// Milliseconds of the first step, which builds every collider, for `count` box colliders on one body.
double FirstStepWithCollidersOnOneObject(const std::filesystem::path& dataDir, int count) {
    EngineConfig config;
    config.dataDir = dataDir;
    config.headless = true;
    Engine engine(config);
    RegisterPhysicsComponents(engine.registry());
    PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>();
    GameObject& crowd = engine.CreateGameObject("Crowd");
    crowd.AddComponent<Rigidbody>();
    for (int i = 0; i < count; ++i) {
        crowd.AddComponent<BoxCollider>()->center = Vector3(static_cast<float>(i), 0.0f, 0.0f);
    }
    engine.RunFrames(1);
    const auto start = std::chrono::steady_clock::now();
    world.FixedStep(kStep);
    // The clock is read before the locals are destroyed, so tearing down the engine is not
    // counted.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int main() {
    Log::SetEcho(false);
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("stuntline-bench-physics-" + std::to_string(std::random_device()()));
    {
        // The enclosing block destroys this engine before the collider runs start and before the
        // data folder is removed.
        EngineConfig config;
        config.dataDir = dataDir;
        config.headless = true;
        Engine engine(config);
        RegisterPhysicsComponents(engine.registry());
        PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>();
        // Vehicle parts overlap from the start, such as the front fork and the chassis box, and
        // contacts between them would work against the joints. Pairs within the rider's layer are
        // not excluded here.
        world.IgnoreLayerCollision(kMotorcycle, kRagdoll);
        world.IgnoreLayerCollision(kMotorcycle, kMotorcycle);
        Track(engine);
        Rig rig = Vehicle(engine);
        engine.RunFrames(1);

        using Clock = std::chrono::steady_clock;
        // The first 100 steps build the colliders and let the vehicle drop onto the track, so they
        // run but are not recorded.
        constexpr int kWarmUp = 100;
        constexpr int kMeasured = 2000;
        std::vector<double> objectSteps;
        std::vector<double> rawSteps;
        int step = 0;
        for (int i = 0; i < kWarmUp + kMeasured; ++i, ++step) {
            // Called before the clock is read, so the cost of the inputs, raycast included, is in
            // neither figure.
            Drive(world, rig, step);
            const auto start = Clock::now();
            world.FixedStep(kStep);
            const auto end = Clock::now();
            if (i >= kWarmUp) {
                objectSteps.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
        // Read here so that the distance covers just the 2100 steps of the first loop.
        const float travelled = rig.chassis->position().x;
        for (int i = 0; i < kMeasured; ++i, ++step) {
            Drive(world, rig, step);
            const auto start = Clock::now();
            // Continues from the state the first loop left, so these samples need no warm-up of
            // their own.
            world.simulation().Step(kStep);
            const auto end = Clock::now();
            rawSteps.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        std::printf("physics_step_us_median: %.1f us\n", Median(objectSteps));
        std::printf("physics_step_us_p95: %.1f us\n", [&] {
            // Sorts the samples in place, since nothing needs their time order any more. With 2000
            // samples the index is 1900.
            std::sort(objectSteps.begin(), objectSteps.end());
            return objectSteps[objectSteps.size() * 95 / 100];
        }());
        std::printf("simulation_step_us_median: %.1f us\n", Median(rawSteps));
        std::printf("physics_bodies: %zu bodies\n", rig.bodies.size());
        std::printf("vehicle_travel_m: %.1f m\n", static_cast<double>(travelled));
    }
    // Four times the colliders shows how the cost grows: a linear build would take about four
    // times as long, a quadratic one about sixteen.
    for (int count : {1000, 4000}) {
        std::printf("first_step_ms_%d_colliders_one_object: %.1f ms\n", count,
                    FirstStepWithCollidersOnOneObject(dataDir, count));
    }
    std::filesystem::remove_all(dataDir);
    return 0;
}
