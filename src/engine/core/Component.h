#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine {

class Collider;
class Engine;

/// What a component learns of a collision: the other side and how fast the two met.
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    /// Velocity of the other body relative to this one at first contact, in m/s.
    Vector3 relativeVelocity{0.0f};
    /// A contact point in world space, in metres.
    Vector3 point{0.0f};
};

/// Behaviour attached to a GameObject. The engine calls the virtual moments in the order docs/frame.md gives.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const { return m_gameObject->transform(); }
    Engine& engine() const;
    const std::string& tag() const { return m_gameObject->tag(); }
    const std::string& name() const { return m_gameObject->name(); }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const {
        return m_gameObject->GetComponent<T>();
    }

    /// Runs the routine at once up to its first wait; it then resumes as docs/frame.md says.
    /// It ends with this component, or when its object is deactivated.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    /// Expires when the component is destroyed; lets callbacks held elsewhere check that it still exists.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

    /// The name under which the component's type is registered; empty for unregistered types.
    const std::string& typeName() const { return m_typeName; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class ObjectBuilder;
    friend class Engine;
    friend class ComponentRegistry;

    GameObject* m_gameObject = nullptr;
    std::shared_ptr<int> m_lifetime;
    std::string m_typeName;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;
    bool m_started = false;
    bool m_destroyPending = false;
    bool m_destroyed = false;
};

}
