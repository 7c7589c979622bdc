/*
 * Detects movement of an object or its ancestors: Record stores the local pose of each link up to
 * the root, and Changed compares the live chain with it, so a new parent counts too.
 */
#include "engine/physics/TransformWatch.h"

namespace engine {

void TransformWatch::Record(const GameObject& object) {
    m_chain.clear();
    for (const GameObject* o = &object; o; o = o->parent()) {
        const Transform& t = o->transform();
        m_chain.push_back({o, t.localPosition(), t.localRotation(), t.localScale()});
    }
}

bool TransformWatch::Changed(const GameObject& object) const {
    std::size_t i = 0;
    // Only the live hierarchy is walked; recorded pointers are compared, never followed.
    for (const GameObject* o = &object; o; o = o->parent(), ++i) {
        if (i >= m_chain.size()) {
            return true;
        }
        const Link& link = m_chain[i];
        const Transform& t = o->transform();
        if (link.object != o || link.position != t.localPosition() || link.rotation != t.localRotation() ||
            link.scale != t.localScale()) {
            return true;
        }
    }
    // A live chain shorter than the recorded one means that an ancestor was detached.
    return i != m_chain.size();
}

}
