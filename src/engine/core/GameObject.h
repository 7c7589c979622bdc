#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Engine;
class Scene;

/// A named object in a scene: a transform, components, children, a tag, a layer and an active flag.
class GameObject {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) {
        m_tag = std::move(tag);
        HierarchyChanged();
    }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Physics and drawing layer, 0..31.
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const;
    /// Changes the object's own flag; components below it are enabled or disabled as the hierarchy changes.
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    GameObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    GameObject* GetChild(std::size_t index) const { return m_children.at(index).get(); }
    /// Finds a descendant by a path of names separated by "/", e.g. "Body/Hips".
    GameObject* FindChild(std::string_view path) const;
    /// Moves this object under another (or to the scene root with null), keeping the world placement if asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;
    /// Names from the scene root down to this object, separated by "/".
    std::string Path() const;

    Scene* scene() const { return m_scene; }
    Engine* engine() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    /// This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : m_children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Expires when the object is deleted; lets references held elsewhere check that it still exists.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

    /// Set by Engine::Destroy; the object goes at the end of the frame.
    bool destroyPending() const { return m_destroyPending; }

    /// Goes up whenever any object tree changes shape, order or activity, so walks over it can be cached.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }
    static void HierarchyChanged() { ++s_hierarchyVersion; }

private:
    friend class Engine;
    friend class Scene;
    friend class Lifecycle;
    friend class ObjectBuilder;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                found.push_back(typed);
            }
        }
        for (const auto& child : m_children) {
            child->CollectInChildren(found, includeInactive);
        }
    }
    std::unique_ptr<GameObject> DetachFromParent();
    std::unique_ptr<Component> DetachComponent(const Component& component);
    void SetSceneRecursive(Scene* scene);

    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    Transform m_transform;
    GameObject* m_parent = nullptr;
    Scene* m_scene;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    // activeInHierarchy is asked several times per component per frame; the parent chain rarely changes.
    mutable std::uint64_t m_activeVersion = 0;
    mutable bool m_activeCached = false;

    inline static std::uint64_t s_hierarchyVersion = 1;
};

}
