#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <string_view>

namespace game::hazards {

/// The scene object that owns the entering collider bears `tag`.
inline bool EnteredBy(const engine::Collider& other, std::string_view tag) {
    return other.gameObject().CompareTag(tag);
}

/// Turns the component's own box collider off, so that the prop acts once per loading of the scene.
inline void DisarmOwnBox(const engine::Component& component) {
    if (auto* box = component.GetComponent<engine::BoxCollider>()) {
        box->SetEnabled(false);
    }
}

/// The rigid body an entering collider moves with.
inline engine::Rigidbody* BodyOf(const engine::Collider& other) {
    return other.attachedRigidbody();
}

}
