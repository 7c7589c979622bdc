#pragma once

namespace engine {

class Component;
class GameObject;

/// Calls the moments of components as objects come to life, change activity and go away.
/// Objects of a scene that is still being built are not live: their moments wait until it is.
class Lifecycle {
public:
    /// Awake and OnEnable for the tree's components that are active and enabled, in tree order.
    static void Activate(GameObject& root);
    /// After SetActive flipped the tree's activity in the hierarchy.
    static void HierarchyActivityChanged(GameObject& root, bool nowActive);
    /// After a component's own flag changed.
    static void EnabledChanged(Component& component);
    /// A component just attached to a live object.
    static void Attached(Component& component);
    /// OnDisable and OnDestroy for one component; its routines stop.
    static void DestroyComponent(Component& component);
    /// OnDisable and OnDestroy for every component of the tree, children first.
    static void DestroyTree(GameObject& root);
    /// Runs Start for the component if it is due.
    static void StartIfDue(Component& component);

    static bool IsLive(const GameObject& object);

private:
    static void Enable(Component& component);
    static void Disable(Component& component);
};

}
