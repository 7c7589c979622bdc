/*
 * Measures the drawn models of the four vehicles against their physics bodies. Each test spawns a
 * vehicle in the sandbox scene, gathers the triangles of a body in world space, and compares them
 * with colliders, size limits or the rider's hands and feet. Two geometric queries carry the pose
 * test: the nearest distance to a triangle for the grips, and a straight drop along the machine's
 * own down axis for the pegs. The triangles are a snapshot, so they have to be gathered after the
 * simulation has moved the bodies.
 */
#include "SceneTest.h"

#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/riding/Motorcycle_Controller.h"

#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSandbox = 21;
const char* const kVehicles[] = {"prefabs/vehicles/bike.json", "prefabs/vehicles/vespa.json",
                                 "prefabs/vehicles/ghostrider.json", "prefabs/vehicles/batman.json"};
const char* const kBodies[] = {"Chassis", "FrontFork", "RearFork", "FrontWheel", "RearWheel",
                               "Rider/Hips", "Rider/Torso", "Rider/Head", "Rider/ArmL", "Rider/ArmR",
                               "Rider/HandL", "Rider/HandR", "Rider/LegL", "Rider/LegR", "Rider/FootL",
                               "Rider/FootR"};

/// The world-space triangles of every model drawn on one body (its own renderers, not other bodies').
struct BodyModel {
    std::vector<engine::Vector3> corners;  // three per triangle
    // The box starts inside out, so the first vertex replaces both limits. A body without models
    // keeps these values and has no corners.
    engine::Vector3 min{std::numeric_limits<float>::max()};
    engine::Vector3 max{std::numeric_limits<float>::lowest()};

    /// Distance from p to the nearest triangle.
    float Distance(const engine::Vector3& p) const {
        // Stays infinite when there are no triangles, so an upper limit on the distance fails for
        // a body without a model.
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
            best = std::min(best, glm::length(p - ClosestOnTriangle(p, corners[t], corners[t + 1], corners[t + 2])));
        }
        return best;
    }
    // Ericson, Real-Time Collision Detection 5.1.5: by the Voronoi region of the triangle p falls in.
    static engine::Vector3 ClosestOnTriangle(const engine::Vector3& p, const engine::Vector3& a,
                                             const engine::Vector3& b, const engine::Vector3& c) {
        // The corner and edge regions are tried before the face, and each early return relies on
        // the earlier ones having failed. With a = (0,0,0), b = (2,0,0), c = (0,2,0) and p =
        // (1,-1,0), d1 = 2, d3 = -2 and vc = -8, so p belongs to edge ab and the result is a + ab
        // * 2/4 = (1,0,0).
        const engine::Vector3 ab = b - a, ac = c - a, ap = p - a;
        const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
        if (d1 <= 0 && d2 <= 0) return a;
        const engine::Vector3 bp = p - b;
        const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
        if (d3 >= 0 && d4 <= d3) return b;
        const float vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
        const engine::Vector3 cp = p - c;
        const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
        if (d6 >= 0 && d5 <= d6) return c;
        const float vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
        const float va = d3 * d6 - d5 * d4;
        if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        // Only points over the face get here. va, vb and vc are in proportion to the weights of a,
        // b and c; dividing by their sum makes the weights add up to 1, so that of a need not be
        // written out.
        const float denom = 1.0f / (va + vb + vc);
        return a + ab * (vb * denom) + ac * (vc * denom);
    }
    /// How far from p along the unit direction `down` the first triangle is; infinity when none is there.
    float DropAlong(const engine::Vector3& from, const engine::Vector3& down) const {
        // In a frame whose -y is `down`, so the test below is a plain drop in y.
        const engine::Quaternion turn = glm::rotation(glm::normalize(down), engine::Vector3(0, -1, 0));
        const engine::Vector3 p = turn * from;
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
            const engine::Vector3 a = turn * corners[t], b = turn * corners[t + 1], c = turn * corners[t + 2];
            // Barycentric test in the x-z plane, then the height of the triangle there.
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            // d is twice the signed area of the triangle seen along the drop. Near zero the
            // triangle is edge-on, and dividing by d would give useless weights.
            if (std::abs(d) < 1e-9f) {
                continue;
            }
            const float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
            const float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
            if (u < 0 || v < 0 || u + v > 1) {
                continue;
            }
            const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
            // Surfaces above the start point are ignored, so parts of the chassis higher than the
            // foot cannot pass for a peg. A surface at the same height counts as 0.
            if (y <= p.y) {
                best = std::min(best, p.y - y);
            }
        }
        return best;
    }
};

// Looks at direct children only and returns their triangles in world space, at the pose of the
// moment of the call.
BodyModel ModelOf(const engine::GameObject& body) {
    BodyModel out;
    for (const auto& child : body.children()) {
        // A child with its own Rigidbody moves separately; its mesh would stretch the box of this
        // body.
        if (child->GetComponent<engine::Rigidbody>()) {
            continue;
        }
        auto* renderer = child->GetComponent<engine::MeshRenderer>();
        if (!renderer || renderer->mesh != engine::MeshShape::Model || !renderer->currentModel()) {
            continue;
        }
        const engine::Matrix4 world = child->transform().localToWorldMatrix();
        for (const engine::ModelPart& part : renderer->currentModel()->parts) {
            // Applied from right to left: a vertex goes from its mesh into the part, then the
            // child, then the world.
            const engine::Matrix4 m = world * part.localMatrix;
            // Going through the indices instead of the positions repeats shared vertices, which
            // keeps corners in groups of three.
            for (std::uint32_t i : part.mesh->indices) {
                const engine::Vector3 p(m * engine::Vector4(part.mesh->positions[i], 1.0f));
                out.corners.push_back(p);
                out.min = glm::min(out.min, p);
                out.max = glm::max(out.max, p);
            }
        }
    }
    return out;
}

class VehicleModelsTest : public testing_support::SceneTest {
protected:
    // Loads the scene again on each call, so vehicles do not pile up and each starts from the same
    // state. A reference from an earlier call must not be used after the next one.
    engine::GameObject& Spawn(const char* prefab) {
        LoadScene(kSandbox);
        Step(1);
        // The sandbox brings its own player; it has to go so that the new vehicle is the only one.
        engine->Destroy(*engine->FindWithTag("Player"));
        engine::GameObject* vehicle =
            engine->Instantiate(engine->prefabs().Load(prefab), {0, 0.02f, 0}, engine::Quaternion(1, 0, 0, 0));
        // Throws because the fatal gtest assertions return without a value and so cannot be used
        // in a function that returns a reference.
        if (!vehicle) {
            throw std::runtime_error(std::string("cannot build ") + prefab);
        }
        Step(1);
        return *vehicle;
    }
};

TEST_F(VehicleModelsTest, EveryBodyOfEveryVehicleIsDrawnByAModelFile) {
    for (const char* prefab : kVehicles) {
        engine::GameObject& vehicle = Spawn(prefab);
        for (const char* body : kBodies) {
            engine::GameObject* object = vehicle.FindChild(body);
            ASSERT_NE(object, nullptr) << prefab << " " << body;
            // Corners come in threes, so more than 30 means at least 11 triangles.
            EXPECT_GT(ModelOf(*object).corners.size(), 30u) << prefab << " " << body;
        }
        // Covers renderers at any depth, also those that ModelOf() does not visit. The HeadLight
        // is the one exception to the model rule.
        for (engine::MeshRenderer* r : vehicle.GetComponentsInChildren<engine::MeshRenderer>()) {
            if (r->gameObject().name() != "HeadLight") {
                EXPECT_EQ(r->mesh, engine::MeshShape::Model) << prefab << " " << r->gameObject().Path();
                ASSERT_TRUE(r->currentModel() && !r->currentModel()->parts.empty()) << r->gameObject().Path();
                // Colours come from a palette texture: one draw per piece, one more for glowing lamps at most.
                EXPECT_LE(r->currentModel()->parts.size(), 2u) << r->gameObject().Path();
            }
        }
        EXPECT_FALSE(log.Contains("GltfLoader", engine::LogLevel::Error)) << prefab;
    }
}

TEST_F(VehicleModelsTest, WheelsFitTheirCollidersAndTheMachineHasAPlausibleSize) {
    for (const char* prefab : kVehicles) {
        engine::GameObject& vehicle = Spawn(prefab);
        auto* controller = vehicle.GetComponent<game::Motorcycle_Controller>();
        ASSERT_NE(controller, nullptr);
        for (engine::Rigidbody* wheel : {controller->frontWheel.get(), controller->rearWheel.get()}) {
            auto* collider = wheel->gameObject().GetComponent<engine::SphereCollider>();
            ASSERT_NE(collider, nullptr) << prefab;
            const float radius = collider->radius;
            // The wheel turns about z, so its diameter shows in both x and y. A radius of 0.3, for
            // example, allows 0.57 to 0.63.
            const BodyModel model = ModelOf(wheel->gameObject());
            // The tyre is what touches the ground: within 5% of the collider all round.
            EXPECT_NEAR(model.max.x - model.min.x, 2 * radius, 0.05f * 2 * radius) << prefab;
            EXPECT_NEAR(model.max.y - model.min.y, 2 * radius, 0.05f * 2 * radius) << prefab;
        }
        // The vehicle is spawned unrotated, so x is its length, y its height and z its width.
        const BodyModel chassis = ModelOf(controller->body->gameObject());
        EXPECT_GT(chassis.max.x - chassis.min.x, 1.0f) << prefab;
        EXPECT_LT(chassis.max.x - chassis.min.x, 2.6f) << prefab;
        EXPECT_GT(chassis.max.y - chassis.min.y, 0.4f) << prefab;
        EXPECT_LT(chassis.max.y - chassis.min.y, 1.2f) << prefab;
        EXPECT_LT(chassis.max.z - chassis.min.z, 0.8f) << prefab;
    }
}

TEST_F(VehicleModelsTest, InEveryLeanTheHandsStayOnTheGripsAndTheFeetOnThePegs) {
    struct Lean {
        const char* name;
        std::optional<engine::Key> key;
    };
    const Lean leans[] = {{"upright", std::nullopt}, {"back", engine::Key::LeftArrow},
                          {"forward", engine::Key::RightArrow}};
    for (const char* prefab : kVehicles) {
        for (const Lean& lean : leans) {
            // A new vehicle for each lean, so that the pose of the previous one does not carry
            // over.
            engine::GameObject& vehicle = Spawn(prefab);
            if (lean.key) {
                SetKey(*lean.key, true);
            }
            Simulate(0.8);
            if (lean.key) {
                // Released before the assertion below, which would leave the test with the key
                // still down. No step runs in between, so the rider is still measured in the
                // leaning pose.
                SetKey(*lean.key, false);
            }
            ASSERT_FALSE(game::Motorcycle_Controller::crash) << prefab << " " << lean.name;
            const BodyModel chassis = ModelOf(*vehicle.FindChild("Chassis"));
            for (const char* hand : {"Rider/HandL", "Rider/HandR"}) {
                // The distance is to the surface of the grip, so a hand at the very middle of the
                // tube reads its radius, not 0.
                const engine::Vector3 at = vehicle.FindChild(hand)->transform().position();
                // A grip is a 2 cm tube round the point the hand is pinned at.
                EXPECT_LT(chassis.Distance(at), 0.035f) << prefab << " " << lean.name << " " << hand;
            }
            // Column 1 of the matrix is the chassis's up axis in the world. Using its opposite
            // instead of the world's down keeps the peg under the foot when the machine pitches.
            const engine::Vector3 down =
                -glm::normalize(engine::Vector3(vehicle.FindChild("Chassis")->transform().localToWorldMatrix()[1]));
            for (const char* foot : {"Rider/FootL", "Rider/FootR"}) {
                // The limit of 9 cm is twice the depth of the sole, so the sole may hang at most
                // 4.5 cm above its support. With nothing below, the drop is infinite and the check
                // fails.
                const engine::Vector3 at = vehicle.FindChild(foot)->transform().position();
                // The boot's sole is 4.5 cm below the foot's centre: a peg or a floorboard right under it.
                EXPECT_LT(chassis.DropAlong(at, down), 0.09f) << prefab << " " << lean.name << " " << foot;
            }
        }
    }
}

}
