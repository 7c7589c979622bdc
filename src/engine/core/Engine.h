#pragma once

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

struct EngineConfig {
    /// The player's data folder (preferences, save file); empty means the per-user default.
    std::filesystem::path dataDir;
    /// The game's assets folder (scenes, prefabs, sounds, fonts).
    std::filesystem::path assetsDir;
    /// No window and no sound device; every frame lasts `headlessFrameTime`.
    bool headless = false;
    float headlessFrameTime = 1.0f / 60.0f;
    /// Seed of Random; 0 picks one from the clock.
    std::uint64_t seed = 0;
};

/// Where the engine of `config` keeps its preferences.
std::filesystem::path PreferencesFileOf(const EngineConfig& config);

/// Owns the clocks, input, preferences, scenes, routines and subsystems, and runs frames in the
/// order docs/frame.md gives.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return m_config; }
    std::filesystem::path AssetPath(std::string_view relative) const { return m_config.assetsDir / relative; }

    Time& time() { return m_time; }
    Input& input() { return m_input; }
    Preferences& preferences() { return *m_preferences; }
    Application& application() { return m_application; }
    Random& random() { return m_random; }
    ComponentRegistry& registry() { return m_registry; }
    SceneManager& scenes() { return *m_scenes; }
    RoutineScheduler& routines() { return m_routines; }
    PrefabLibrary& prefabs() { return m_prefabs; }

    /// Adds a subsystem; hooks run in the order subsystems were added.
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *owned;
        m_subsystems.push_back({typeid(T), std::move(owned)});
        return raw;
    }
    /// Adds a subsystem made elsewhere (one whose factory can fail, like the GL renderer).
    template <class T>
    T& AdoptSubsystem(std::unique_ptr<T> owned) {
        T& raw = *owned;
        m_subsystems.push_back({typeid(T), std::move(owned)});
        return raw;
    }
    template <class T>
    T* GetSubsystem() const {
        for (const auto& entry : m_subsystems) {
            if (auto* typed = dynamic_cast<T*>(entry.subsystem.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    /// A new empty object in the active scene (or under `parent`).
    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    /// Copies an object with its children and components at a world placement.
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    /// Builds a prefab's tree at a world placement; null (logged) when the prefab is null.
    GameObject* Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    /// Marks an object (with its children) for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Moves a root object to the kept scene, so later loads leave it alone.
    void DontDestroyOnLoad(GameObject& object);

    /// The first active object with the tag, in scene order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// An active object by name, or by a "/"-separated path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects([&](GameObject& object) {
            if (!found && (includeInactive || object.activeInHierarchy())) {
                found = object.GetComponent<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitObjects([&](GameObject& object) {
            if (includeInactive || object.activeInHierarchy()) {
                for (T* c : object.GetComponents<T>()) {
                    found.push_back(c);
                }
            }
            return true;
        });
        return found;
    }

    /// Runs one frame that lasted `realDeltaSeconds` of real time.
    void Tick(double realDeltaSeconds);
    /// Headless convenience: runs `frames` frames of the configured frame time.
    void RunFrames(int frames);
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    /// Tells every subsystem that the player dropped `file` on the window.
    void DropFile(const std::filesystem::path& file);

    /// Destroys every scene (OnDisable and OnDestroy run) and then the subsystems.
    void Shutdown();

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Component;

    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    /// Visits every object depth first in scene order until `visit` returns false.
    void VisitObjects(const std::function<bool(GameObject&)>& visit) const;
    /// The components that the frame's phases call, in scene order.
    std::vector<Component*> ActiveComponents() const;
    void RunFixedSteps();
    void DestroyPending();
    /// Takes a finished tree out of the staging scene into the active scene or under `parent`, and wakes it.
    GameObject& Adopt(std::unique_ptr<GameObject> tree, GameObject* parent, const Vector3& position,
                      const Quaternion& rotation);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CopyMap& map,
                                          std::vector<std::pair<const Component*, Component*>>& pairs);
    /// Drops queued destructions of objects in a scene that is going away.
    void ForgetDestroyed(const Scene& scene);
    template <class Hook>
    void ForEachSubsystem(Hook hook) {
        for (auto& entry : m_subsystems) {
            hook(*entry.subsystem);
        }
    }

    EngineConfig m_config;
    Time m_time;
    Input m_input;
    Application m_application;
    std::unique_ptr<Preferences> m_preferences;
    Random m_random;
    ComponentRegistry m_registry;
    PrefabLibrary m_prefabs;
    RoutineScheduler m_routines;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<SubsystemEntry> m_subsystems;
    /// Objects are built here, not yet live, before they join a scene.
    std::unique_ptr<Scene> m_staging;
    std::vector<std::pair<std::weak_ptr<void>, GameObject*>> m_destroyQueue;
    std::vector<std::pair<std::weak_ptr<void>, Component*>> m_componentDestroyQueue;
    double m_fixedAccumulator = 0.0;
    // Rebuilt only when an object tree changed since the last walk.
    mutable std::vector<Component*> m_activeComponents;
    mutable std::uint64_t m_activeComponentsVersion = 0;
    const std::vector<GameObject*>& TaggedObjects(std::string_view tag) const;
    mutable std::map<std::string, std::vector<GameObject*>, std::less<>> m_tagged;
    mutable std::uint64_t m_taggedVersion = 0;
    bool m_shutDown = false;
};

}
