#pragma once

// Private to engine_physics: what PhysicsWorld keeps of the components it drives.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformWatch.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace physics_world {

inline Pose WorldPose(const Transform& t) {
    return {t.position(), t.rotation()};
}

inline int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        ++depth;
    }
    return depth;
}

/// What the simulation was last told of a body, to see what changed.
struct SentSettings {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float maxAngularVelocity = 0.0f;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    bool automaticCenterOfMass = true;
    Vector3 centerOfMass{0.0f};
};

inline SentSettings SettingsOf(const Rigidbody& body) {
    return {body.mass,
            body.drag,
            body.angularDrag,
            body.useGravity,
            body.isKinematic,
            body.constraints,
            body.maxAngularVelocity,
            body.collisionDetectionMode,
            body.automaticCenterOfMass,
            body.centerOfMass};
}

}

struct PhysicsWorld::ColliderEntry {
    Collider* collider = nullptr;
    ShapeId shape = 0;
    /// The body the shape sits on: a Rigidbody's, or one of the collider's own when static.
    Rigidbody* owner = nullptr;
    BodyId staticBody = 0;
    int layer = 0;
    Pose staticPose;
    /// Static colliders only: notices a moved object (or parent) cheaply.
    TransformWatch watch;
    Vector3 scale{1.0f};
    bool dirty = true;
    bool failed = false;
};

struct PhysicsWorld::State {
    struct BodyEntry {
        Rigidbody* body = nullptr;
        BodyId id = 0;
        /// The object's pose after the last write-back (or when it joined); a difference means it was moved.
        Pose written;
        TransformWatch watch;
        physics_world::SentSettings sent;
        std::optional<Vector3> pendingPosition;
        std::optional<Quaternion> pendingRotation;
        int depth = 0;
    };
    struct JointEntry {
        Joint* joint = nullptr;
        std::weak_ptr<void> connectedLifetime;
        bool hadConnected = false;
        bool dirty = true;
        bool warned = false;
        /// Its connected body is gone for good.
        bool broken = false;
    };

    PhysicsSimulation simulation;
    // Registration order, which every loop follows.
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf;
    /// The registered bodies on each object, so finding a collider's body does not scan the object's
    /// components (quadratic on an object with thousands of colliders).
    std::unordered_map<const GameObject*, std::vector<Rigidbody*>> bodiesOn;
    std::unordered_map<const Collider*, ColliderEntry*> colliderOf;
    std::unordered_map<ShapeId, ColliderEntry*> byShape;
    std::unordered_map<const Joint*, JointEntry*> jointOf;
    /// Collider pairs asked to ignore each other.
    std::vector<std::pair<const Collider*, const Collider*>> ignored;
    /// Bodies in write-back order: parents before children.
    std::vector<BodyEntry*> writeOrder;
    bool topologyDirty = false;
    /// Some collider waits to be built.
    bool collidersDirty = false;
    bool orderDirty = false;
    Scene* unloading = nullptr;

    Rigidbody* OwnerOf(const Collider& collider) const {
        for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
            auto it = bodiesOn.find(o);
            if (it == bodiesOn.end() || it->second.empty()) {
                continue;
            }
            if (it->second.size() == 1) {
                return it->second.front();
            }
            // Several bodies on one object: the first in component order.
            for (Rigidbody* body : o->GetComponents<Rigidbody>()) {
                if (bodyOf.count(body)) {
                    return body;
                }
            }
        }
        return nullptr;
    }
    Collider* ColliderOf(ShapeId shape) const {
        auto it = byShape.find(shape);
        return it == byShape.end() ? nullptr : it->second->collider;
    }
};

namespace physics_world {

/// The objects that hear of a collider's contacts: its own and its Rigidbody's.
inline std::vector<GameObject*> Listeners(Collider& collider, Rigidbody* body) {
    std::vector<GameObject*> objects{&collider.gameObject()};
    if (body && &body->gameObject() != &collider.gameObject()) {
        objects.push_back(&body->gameObject());
    }
    return objects;
}

template <class Call> void Tell(Collider& collider, Rigidbody* body, const Call& call) {
    for (GameObject* object : Listeners(collider, body)) {
        std::vector<std::pair<Component*, std::weak_ptr<void>>> components;
        for (const auto& c : object->components()) {
            components.emplace_back(c.get(), c->lifetime());
        }
        // A moment may destroy or disable what comes after it.
        for (auto& [component, alive] : components) {
            if (!alive.expired() && component->isActiveAndEnabled()) {
                call(*component);
            }
        }
    }
}

}

}
