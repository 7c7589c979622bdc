/*
 * Connects a joint component to its PhysicsWorld while it is enabled and tracks the fields shared
 * by joints. Remember stores them, and Reshaped reports any difference from the stored copy.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Joint::ApplyChanges() {
    if (m_world) {
        m_world->MarkDirty(*this);
    }
}

bool Joint::Reshaped() const {
    return connectedBody != m_madeConnected || anchor != m_madeAnchor || axis != m_madeAxis ||
           enableCollision != m_madeCollision;
}

void Joint::Remember() {
    m_madeConnected = connectedBody;
    m_madeAnchor = anchor;
    m_madeAxis = axis;
    m_madeCollision = enableCollision;
}

bool Joint::holds() const {
    return m_world && m_world->Holds(*this);
}

void Joint::OnEnable() {
    m_world = PhysicsWorld::Of(*this);
    if (m_world) {
        m_world->Register(*this);
    }
}

void Joint::OnDisable() {
    if (m_world) {
        m_world->Unregister(*this);
    }
    // Cleared after Unregister, so that a disabled joint ignores ApplyChanges and reports false
    // from holds.
    m_world = nullptr;
}

}
