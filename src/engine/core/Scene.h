#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// A loaded scene: its root objects, in the order the file gives them.
class Scene {
public:
    Scene(std::string name, int buildIndex, Engine& engine) : m_name(std::move(name)), m_buildIndex(buildIndex), m_engine(&engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// Index in assets/scenes/build.json; -1 for the scene of objects kept across loads.
    int buildIndex() const { return m_buildIndex; }
    Engine& engine() const { return *m_engine; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    /// Finds an object by a path of names from a root, e.g. "Canvas/WinPanel".
    GameObject* Find(std::string_view path) const;
    /// False while the scene is being built: its objects' moments wait until it goes live.
    bool live() const { return m_live; }

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class ObjectBuilder;

    GameObject& AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(const GameObject& object);

    std::string m_name;
    int m_buildIndex;
    Engine* m_engine;
    bool m_live = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}
