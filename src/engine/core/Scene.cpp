/*
 * Keeps the root objects, which the scene owns, and reports each change of the root list through
 * GameObject::HierarchyChanged.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    m_roots.clear();
    GameObject::HierarchyChanged();
}

// Root names may repeat: for "Canvas/WinPanel" each root named Canvas is searched for WinPanel
// until one has it.
GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->name() == head) {
            if (slash == std::string_view::npos) {
                return root.get();
            }
            if (GameObject* found = root->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
    // Taken before the move below empties object.
    GameObject& raw = *object;
    raw.SetSceneRecursive(this);
    raw.m_parent = nullptr;
    m_roots.push_back(std::move(object));
    GameObject::HierarchyChanged();
    return raw;
}

// Hands ownership to the caller; null when the object is not a root here.
std::unique_ptr<GameObject> Scene::TakeRoot(const GameObject& object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == m_roots.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_roots.erase(it);
    GameObject::HierarchyChanged();
    return owned;
}

}
