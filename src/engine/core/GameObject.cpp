/*
 * Keeps the object tree consistent while objects are activated, moved, searched and given
 * components. A parent owns its children and a scene owns its roots, so a move takes the owning
 * pointer out of one place and puts it into another. Changes of shape or activity raise a shared
 * version number, which makes each object's cached active state stale. Lifecycle is told only
 * after the tree is in its new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : m_name(std::move(name)), m_transform(*this), m_scene(scene) {}

GameObject::~GameObject() {
    HierarchyChanged();
    // Children first, then components: a component's destructor may still look at its children.
    m_children.clear();
    m_components.clear();
}

Engine* GameObject::engine() const {
    return m_scene ? &m_scene->engine() : nullptr;
}

// The cached answer holds while the shared version is unchanged. After a change, the first
// question walks up the parents and refreshes their caches on the way. The version starts at 1 and
// a new object's at 0, so the first call computes.
bool GameObject::activeInHierarchy() const {
    if (m_activeVersion != s_hierarchyVersion) {
        m_activeCached = m_activeSelf && (!m_parent || m_parent->activeInHierarchy());
        m_activeVersion = s_hierarchyVersion;
    }
    return m_activeCached;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    // Under an inactive parent the flag changes but the object stays inactive in the hierarchy, so
    // Lifecycle has nothing to hear.
    const bool parentActive = !m_parent || m_parent->activeInHierarchy();
    m_activeSelf = active;
    // Must come before the Lifecycle call, or activeInHierarchy would still answer from the old
    // cache.
    HierarchyChanged();
    if (parentActive) {
        Lifecycle::HierarchyActivityChanged(*this, active);
    }
}

// Takes one name at a time, looking only at direct children; the first match wins and other
// branches are not tried. Empty parts and "." are skipped, so "Body//Hips" equals "Body/Hips", and
// an empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head.empty() || head == ".") {
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& child : current->m_children) {
            if (child->m_name == head) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

// Hands ownership to the caller, who must keep the result: dropping it deletes this object.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        m_parent = nullptr;
        HierarchyChanged();
        return self;
    }
    return m_scene ? m_scene->TakeRoot(*this) : nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (const auto& child : m_children) {
        child->SetSceneRecursive(scene);
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    // Moving under itself or a descendant would make a cycle that owns itself, so such a request
    // is ignored.
    if (newParent == m_parent || newParent == this || (newParent && newParent->IsChildOf(*this))) {
        return;
    }
    // Activity and world placement are read before detaching, because both can depend on the old
    // parent.
    const bool wasActive = activeInHierarchy();
    const Vector3 position = m_transform.position();
    const Quaternion rotation = m_transform.rotation();
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) {
        return;
    }
    if (newParent) {
        m_parent = newParent;
        if (newParent->m_scene != m_scene) {
            // Descendants hold their own scene pointer, so the whole subtree has to be switched.
            SetSceneRecursive(newParent->m_scene);
        }
        newParent->m_children.push_back(std::move(self));
        HierarchyChanged();
    } else {
        m_scene->AddRoot(std::move(self));
    }
    // Only position and rotation are restored; scale is not adjusted for the new parent.
    if (worldPositionStays) {
        m_transform.SetPosition(position);
        m_transform.SetRotation(rotation);
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        Lifecycle::HierarchyActivityChanged(*this, nowActive);
    }
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = m_parent; o; o = o->m_parent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// Built by recursion from the root, for example "Canvas" + "/" + "Panel".
std::string GameObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before Lifecycle::Attached, so code run from there
    // can already reach its object.
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    HierarchyChanged();
    Lifecycle::Attached(*raw);
    return raw;
}

// Gives the component to the caller, or returns null when it does not belong to this object.
std::unique_ptr<Component> GameObject::DetachComponent(const Component& component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == m_components.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> owned = std::move(*it);
    m_components.erase(it);
    HierarchyChanged();
    return owned;
}

}
