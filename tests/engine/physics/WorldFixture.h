/*
 * Runs a whole headless engine with the physics world in it and records the contact callbacks that
 * objects receive. Tests build scenes with the Object, Floor and Crate helpers, attach a
 * ContactProbe where contacts matter, and advance time with Seconds; the probe then holds the
 * events in the order they came.
 */
#pragma once

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

/// Writes down the contacts its object hears of, as "enter Gate", "stay Gate", "exit Gate", "hit Ground 9.9".
class ContactProbe : public Component {
public:
    std::vector<std::string> heard;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + other.name()); }
    void OnTriggerStay(Collider& other) override { heard.push_back("stay " + other.name()); }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.name()); }
    void OnCollisionEnter(const Collision& collision) override {
        heard.push_back("hit " + collision.gameObject->name());
        collisions.push_back(collision);
    }

    /// Repeats folded: "enter Gate, stay Gate..., exit Gate".
    std::string Folded() const {
        // Compares each entry with the one just before it, so only neighbours are folded: enter,
        // stay, stay, stay, exit gives "enter Gate, stay Gate..., exit Gate".
        std::string out;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (i > 0 && heard[i] == heard[i - 1]) {
                // One "..." stands for any number of repeats; the third and later entries find it
                // there already.
                if (!out.ends_with("...")) {
                    out += "...";
                }
                continue;
            }
            out += (out.empty() ? "" : ", ") + heard[i];
        }
        return out;
    }
};

/// A headless engine with a physics world and the physics components registered; the layers of the test data.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        EngineConfig config;
        config.dataDir = dataDir.path();
        config.assetsDir = testing_support::TestDataDir();
        config.headless = true;
        // Seconds() divides by the same 0.02, so change the two together or the simulated time
        // will be off.
        config.headlessFrameTime = 0.02f;
        config.seed = 3;
        engine = std::make_unique<Engine>(config);
        RegisterPhysicsComponents(engine->registry());
        world = &engine->AddSubsystem<PhysicsWorld>();
    }

    GameObject& Object(const std::string& name, const Vector3& position, GameObject* parent = nullptr) {
        GameObject& object = engine->CreateGameObject(name, parent);
        object.transform().SetPosition(position);
        return object;
    }

    /// A static floor named "Floor", tagged "Ground", top at y = 0.
    GameObject& Floor() {
        GameObject& floor = Object("Floor", Vector3(0.0f, -0.5f, 0.0f));
        floor.SetTag("Ground");
        // `size` is the full edge length, not a half extent: 1 high and centred at -0.5 puts the
        // top at 0.
        floor.AddComponent<BoxCollider>()->size = Vector3(40.0f, 1.0f, 40.0f);
        return floor;
    }

    GameObject& Crate(const std::string& name, const Vector3& position, float mass = 1.0f) {
        GameObject& crate = Object(name, position);
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>()->mass = mass;
        return crate;
    }

    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }

    // Declared before the engine and so destroyed after it: the directory whose path the engine
    // was given outlives the engine.
    testing_support::TempDir dataDir;
    std::unique_ptr<Engine> engine;
    // Points at the subsystem added to the engine; not owned here, so it must not be used after
    // `engine` is gone.
    PhysicsWorld* world = nullptr;
};

}
