/*
 * Runs component callbacks in a fixed order: Awake once, then OnEnable and OnDisable in pairs,
 * Start once, and OnDestroy last. Flags on each component record what has already run, so the
 * entry points can overlap or repeat without calling a moment twice. Activation, flag changes and
 * attachment wait until the object's scene is live, and activation walks parents before children
 * while destruction walks children first.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

bool Lifecycle::IsLive(const GameObject& object) {
    return object.scene() && object.scene()->live();
}

void Lifecycle::Enable(Component& component) {
    // The flag is set before the call, so an Awake that leads back here does not run Awake again.
    if (!component.m_awoken) {
        component.m_awoken = true;
        component.Awake();
    }
    // Awake may have disabled the component or deactivated its object.
    if (!component.m_enableCalled && component.isActiveAndEnabled() && !component.m_destroyed) {
        component.m_enableCalled = true;
        component.OnEnable();
    }
}

// Acts only if OnEnable was called, which keeps the two calls paired. A component that never got
// OnEnable gets no OnDisable.
void Lifecycle::Disable(Component& component) {
    if (component.m_enableCalled) {
        component.m_enableCalled = false;
        component.OnDisable();
    }
}

void Lifecycle::Activate(GameObject& root) {
    // A child that is switched off itself stops the walk here, so its whole subtree stays asleep
    // until it is activated.
    if (!root.activeInHierarchy() || !IsLive(root)) {
        return;
    }
    // Copy: a moment may add components or children.
    std::vector<Component*> components;
    for (const auto& c : root.components()) {
        components.push_back(c.get());
    }
    // Each component gets Awake and OnEnable before the next one gets Awake, so an Awake cannot
    // count on later siblings being awake.
    for (Component* c : components) {
        if (c->enabled()) {
            Enable(*c);
        } else if (!c->m_awoken) {
            // An object that becomes active wakes all its components, enabled or not.
            c->m_awoken = true;
            c->Awake();
        }
    }
    std::vector<GameObject*> children;
    for (const auto& child : root.children()) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        Activate(*child);
    }
}

void Lifecycle::HierarchyActivityChanged(GameObject& root, bool nowActive) {
    if (!IsLive(root)) {
        return;
    }
    if (nowActive) {
        Activate(root);
        return;
    }
    // Copied for the same reason as in Activate: OnDisable may change the lists being walked.
    std::vector<Component*> components;
    for (const auto& c : root.components()) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        Disable(*c);
        c->StopAllCoroutines();
    }
    std::vector<GameObject*> children;
    for (const auto& child : root.children()) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        // A child with its own flag off was already inactive under an active parent, so its
        // subtree has nothing to disable.
        if (child->activeSelf()) {
            HierarchyActivityChanged(*child, false);
        }
    }
}

// Enabling a component on an inactive object ends in Disable, which does nothing there; OnEnable
// comes later through Activate.
void Lifecycle::EnabledChanged(Component& component) {
    if (!IsLive(component.gameObject()) || component.m_destroyed) {
        return;
    }
    if (component.isActiveAndEnabled()) {
        Enable(component);
    } else {
        Disable(component);
    }
}

void Lifecycle::Attached(Component& component) {
    if (IsLive(component.gameObject()) && component.gameObject().activeInHierarchy()) {
        if (component.enabled()) {
            Enable(component);
        } else {
            // A component attached while disabled still wakes at once. When it is enabled later,
            // Enable finds m_awoken set and goes straight to OnEnable.
            component.m_awoken = true;
            component.Awake();
        }
    }
}

void Lifecycle::DestroyComponent(Component& component) {
    if (component.m_destroyed) {
        return;
    }
    Disable(component);
    component.StopAllCoroutines();
    // Set before OnDestroy, so a repeated destroy from inside it returns early and Enable can no
    // longer call OnEnable.
    component.m_destroyed = true;
    // OnDestroy answers Awake: a component that never woke is destroyed without it.
    if (component.m_awoken) {
        component.OnDestroy();
    }
    component.m_lifetime.reset();
}

void Lifecycle::DestroyTree(GameObject& root) {
    std::vector<GameObject*> children;
    for (const auto& child : root.children()) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        DestroyTree(*child);
    }
    std::vector<Component*> components;
    for (const auto& c : root.components()) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        DestroyComponent(*c);
    }
}

void Lifecycle::StartIfDue(Component& component) {
    // Start needs a preceding OnEnable that is still in force. Since m_started is never cleared
    // here, disabling and enabling again does not repeat Start.
    if (!component.m_started && !component.m_destroyed && component.m_enableCalled && component.isActiveAndEnabled()) {
        component.m_started = true;
        component.Start();
    }
}

}
