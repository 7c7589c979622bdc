#pragma once

#include "engine/core/DataNode.h"
#include "engine/core/LoadContext.h"

#include <memory>

namespace engine {

class Engine;
class GameObject;
class Component;
class Scene;

/// Builds objects from scene or prefab data:
/// {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
///  "prefab" (asset path; the other keys then override it), "components": [{"type", "enabled", "fields"}],
///  "children": [...], "patch": [{"path", ...same keys...}] (changes to objects inside a prefab)}.
/// Components are created but not woken: the caller makes the tree live.
class ObjectBuilder {
public:
    ObjectBuilder(Engine& engine, LoadContext& context) : m_engine(engine), m_context(context) {}

    /// Builds one object and its subtree as a root of `scene` or under `parent`. Never null.
    GameObject& Build(const DataNode& node, Scene& scene, GameObject* parent);

    /// Adds a built object as a root of `scene` or as the last child of `parent`.
    static GameObject& Place(std::unique_ptr<GameObject> object, Scene& scene, GameObject* parent);

    /// Levels of objects inside objects, prefabs included; deeper ones are refused, so that a deep or
    /// self-including file cannot overflow the stack.
    static constexpr int kMaxDepth = 128;
    /// Layer indices a number may name.
    static constexpr int kLayerCount = 32;

private:
    struct Depth {
        explicit Depth(int& depth) : m_value(depth) { ++m_value; }
        ~Depth() { --m_value; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        int& m_value;
    };

    void BuildChildren(const DataNode& node, Scene& scene, GameObject& parent);
    GameObject& Instantiate(const DataNode& node, Scene& scene, GameObject* parent);
    void ApplyObjectKeys(GameObject& object, const DataNode& node);
    void ApplyComponents(GameObject& object, const DataNode& list, bool mergeWithExisting);
    void ApplyPatches(GameObject& root, const DataNode& list);
    void ReadFields(Component& component, const DataNode& fields);

    Engine& m_engine;
    LoadContext& m_context;
    int m_depth = 0;
};

}
