/*
 * Ties a collider to its physics world while it is enabled; with no world, the body query gives
 * null and ApplyChanges does nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return m_world ? m_world->AttachedRigidbody(*this) : nullptr;
}

void Collider::ApplyChanges() {
    if (m_world) {
        m_world->MarkDirty(*this);
    }
}

void Collider::OnEnable() {
    m_world = PhysicsWorld::Of(*this);
    if (m_world) {
        m_world->Register(*this);
    }
}

void Collider::OnDisable() {
    if (m_world) {
        m_world->Unregister(*this);
    }
    // Cleared after unregistering, since that call still needs the pointer.
    m_world = nullptr;
}

}
