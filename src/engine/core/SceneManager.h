#pragma once

#include "engine/core/Scene.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class LoadContext;

/// Progress of a scene load spread over frames. Stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float m_progress = 0.0f;
    bool m_done = false;
};

/// Scenes by build index as assets/scenes/build.json lists them; one active scene at a time,
/// plus the scene of objects kept alive across loads.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Reads build.json: the scene files by index and the layer names. False (logged) when it cannot.
    bool ReadBuildSettings(const std::filesystem::path& scenesDir);
    int sceneCountInBuildSettings() const { return static_cast<int>(m_sceneFiles.size()); }
    /// The build list names a file for the index and that file can be read as a scene.
    bool CanOpen(int buildIndex) const;
    /// Layer index of a name from build.json, or -1.
    int LayerFromName(std::string_view name) const;
    const std::vector<std::string>& layerNames() const { return m_layerNames; }

    /// Replaces the active scene at the end of this frame.
    void LoadScene(int buildIndex);
    /// Loads over a few frames: progress 0.3, 0.6, 0.9, then activation once allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Builds a scene at once from a file outside the build list (tests, tools).
    Scene& LoadSceneFile(const std::filesystem::path& file, int buildIndex = 0);

    Scene* activeScene() const { return m_active.get(); }
    Scene& keptScene() { return *m_kept; }
    /// The loaded scenes: the active one, then the kept one.
    std::vector<Scene*> loadedScenes() const;

private:
    friend class Engine;

    struct Pending {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> operation;
        int stage = 0;
    };
    /// Called by the engine at the end of each frame.
    void ProcessPending();
    /// False (logged) when the scene cannot be opened; the current scene then stays.
    bool Activate(int buildIndex);
    std::unique_ptr<Scene> Build(const std::filesystem::path& file, int buildIndex);
    std::unique_ptr<Scene> Build(const std::filesystem::path& file, const nlohmann::json& json, int buildIndex);
    void Replace(std::unique_ptr<Scene> scene);
    void Unload(std::unique_ptr<Scene> scene);

    Engine& m_engine;
    std::filesystem::path m_scenesDir;
    std::vector<std::string> m_sceneFiles;
    std::vector<std::string> m_layerNames;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_kept;
    std::vector<Pending> m_pending;
};

}
