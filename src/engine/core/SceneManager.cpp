/*
 * Builds scenes from JSON files and swaps them in for the active one, beside a second scene that
 * stays across loads. LoadScene and LoadSceneAsync only queue; ProcessPending takes the front
 * request through Activate, Build and Replace. Build fills a scene that is not yet live, then
 * resolves references; Replace unloads the old scene, sets the new one live and wakes its roots.
 * ReadBuildSettings has to run before an index can be opened, as the lists it fills decide which
 * are valid.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

namespace {

// Parses with exceptions off, so malformed text comes back as a discarded value; quiet serves
// CanOpen, which only asks.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, bool quiet = false) {
    std::ifstream in(file);
    if (!in) {
        if (!quiet) {
            Log::Error(file.string() + ": cannot be opened");
        }
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        if (!quiet) {
            Log::Error(file.string() + ": is not a JSON object");
        }
        return std::nullopt;
    }
    return json;
}

constexpr int kSceneFormat = 1;

}

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine),
      m_active(std::make_unique<Scene>("Untitled", -1, engine)),
      m_kept(std::make_unique<Scene>("DontDestroyOnLoad", -1, engine)) {
    m_active->m_live = true;
    m_kept->m_live = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::ReadBuildSettings(const std::filesystem::path& scenesDir) {
    m_scenesDir = scenesDir;
    const auto json = ReadJsonFile(scenesDir / "build.json");
    if (!json) {
        return false;
    }
    m_sceneFiles.clear();
    m_layerNames.clear();
    for (const auto& file : json->value("scenes", nlohmann::json::array())) {
        // An entry that is no string is kept as an empty name so that later ones keep their index:
        // in ["a.json", 5, "b.json"] the last is still 2, and index 1 is refused by CanOpen and
        // Activate.
        m_sceneFiles.push_back(file.is_string() ? file.get<std::string>() : std::string());
    }
    for (const auto& layer : json->value("layers", nlohmann::json::array())) {
        m_layerNames.push_back(layer.is_string() ? layer.get<std::string>() : std::string());
    }
    return true;
}

int SceneManager::LayerFromName(std::string_view name) const {
    for (std::size_t i = 0; i < m_layerNames.size(); ++i) {
        if (m_layerNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SceneManager::CanOpen(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings() || m_sceneFiles[buildIndex].empty()) {
        return false;
    }
    // Parses the whole file, so the cost grows with the scene.
    return ReadJsonFile(m_scenesDir / m_sceneFiles[buildIndex], true).has_value();
}

void SceneManager::LoadScene(int buildIndex) {
    m_pending.push_back({buildIndex, nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    m_pending.push_back({buildIndex, operation, 0});
    return operation;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> scenes;
    // Null while Replace unloads the old scene, so a call from there lists the kept scene alone.
    if (m_active) {
        scenes.push_back(m_active.get());
    }
    scenes.push_back(m_kept.get());
    return scenes;
}

void SceneManager::ProcessPending() {
    if (m_pending.empty()) {
        return;
    }
    // One load at a time, in the order asked; a synchronous load replaces the scene this frame.
    Pending& next = m_pending.front();
    if (next.operation) {
        constexpr float kStages[] = {0.3f, 0.6f, 0.9f};
        // Three calls report 0.3, 0.6 and 0.9; the fourth may activate. The stages only count
        // calls, as the file is read in Activate. An operation held back by allowSceneActivation
        // also holds up the requests behind it.
        if (next.stage < 3) {
            next.operation->m_progress = kStages[next.stage++];
            return;
        }
        if (!next.operation->allowSceneActivation) {
            return;
        }
    }
    // Taken out of the queue before Activate, since code woken there may ask for another load;
    // next must not be used after the erase.
    Pending done = std::move(next);
    m_pending.erase(m_pending.begin());
    Activate(done.buildIndex);
    if (done.operation) {
        done.operation->m_progress = 1.0f;
        done.operation->m_done = true;
    }
}

bool SceneManager::Activate(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings() || m_sceneFiles[buildIndex].empty()) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build list; staying in the current scene");
        return false;
    }
    // An empty scene would leave the player with no camera, no interface and no way out.
    const std::filesystem::path file = m_scenesDir / m_sceneFiles[buildIndex];
    // Read before Replace, so that a failure leaves the current scene in place.
    const auto json = ReadJsonFile(file);
    if (!json) {
        Log::Error("scene " + std::to_string(buildIndex) + " (" + m_sceneFiles[buildIndex] +
                   ") cannot be opened; staying in the current scene");
        return false;
    }
    Replace(Build(file, *json, buildIndex));
    return true;
}

// Unlike Activate, this replaces the scene even when the file cannot be read; the new one is then
// empty and named after the file.
Scene& SceneManager::LoadSceneFile(const std::filesystem::path& file, int buildIndex) {
    Replace(Build(file, buildIndex));
    return *m_active;
}

void SceneManager::Replace(std::unique_ptr<Scene> scene) {
    // The old scene goes before the new one wakes, so its OnDestroy cannot see the newcomers.
    if (m_active) {
        Unload(std::move(m_active));
    }
    m_active = std::move(scene);
    GameObject::HierarchyChanged();
    m_active->m_live = true;
    // A copy, because objects that wake may add or take roots while the loop below runs.
    std::vector<GameObject*> roots;
    for (const auto& root : m_active->roots()) {
        roots.push_back(root.get());
    }
    for (GameObject* root : roots) {
        Lifecycle::Activate(*root);
    }
}

std::unique_ptr<Scene> SceneManager::Build(const std::filesystem::path& file, int buildIndex) {
    const auto json = ReadJsonFile(file);
    if (!json) {
        return std::make_unique<Scene>(file.stem().string(), buildIndex, m_engine);
    }
    return Build(file, *json, buildIndex);
}

std::unique_ptr<Scene> SceneManager::Build(const std::filesystem::path& file, const nlohmann::json& source,
                                           int buildIndex) {
    auto scene = std::make_unique<Scene>(file.stem().string(), buildIndex, m_engine);
    const nlohmann::json* json = &source;
    // Read through DataNode: a "format" or "name" of another type must not throw.
    const DataNode top(json);
    if (top.Get("format").Number() != std::optional<double>(kSceneFormat)) {
        Log::Warning(file.string() + ": format " + top.Get("format").Dump() + " is not " +
                     std::to_string(kSceneFormat) + "; reading it anyway");
    }
    // The file's stem stays the name when the file gives none as a string.
    scene->m_name = top.Get("name").String().value_or(scene->m_name);
    LoadContext context(file.filename().string(), m_engine.registry(), &m_engine.prefabs());
    ObjectBuilder builder(m_engine, context);
    const DataNode objects = DataNode(&*json).Get("objects");
    {
        LoadContext::Scope scope(context, "objects");
        for (std::size_t i = 0; i < objects.Size(); ++i) {
            LoadContext::Scope item(context, i);
            builder.Build(objects.At(i), *scene, nullptr);
        }
    }
    Scene* built = scene.get();
    // Runs after the objects are built, so a reference can point to one later in the file.
    // "/Canvas/WinPanel" is looked up as "Canvas/WinPanel".
    context.ResolveAll([built](const std::string& path) {
        return built->Find(path.starts_with('/') ? std::string_view(path).substr(1) : std::string_view(path));
    });
    return scene;
}

// The order matters: subsystems hear of the unloading before the trees are destroyed, and
// ForgetDestroyed still needs the scene, so it comes before the reset that frees it.
void SceneManager::Unload(std::unique_ptr<Scene> scene) {
    GameObject::HierarchyChanged();
    m_engine.ForEachSubsystem([&](Subsystem& s) { s.SceneUnloading(*scene); });
    for (const auto& root : scene->roots()) {
        Lifecycle::DestroyTree(*root);
    }
    m_engine.ForgetDestroyed(*scene);
    scene.reset();
}

}
