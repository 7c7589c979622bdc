/*
 * Runs the game frame by frame and controls how objects enter and leave the scenes. New trees are
 * built or cloned apart from the loaded scenes and become live in Adopt; Destroy only queues, and
 * DestroyPending frees the queued items near the end of Tick. The tag index and the list of active
 * components are caches keyed on GameObject::hierarchyVersion(), so code that alters a tree's
 * fields directly must call HierarchyChanged. Shutdown ends the objects before the subsystems and
 * turns later ticks into no-ops.
 */
#include "engine/core/Engine.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {

std::filesystem::path DataDirOf(const EngineConfig& config) {
    return config.dataDir.empty() ? DefaultPersistentDataPath() : config.dataDir;
}

// Tolerates float rounding, so that three frames of 1/60 s give two and a half steps of 0.02 s, not two.
constexpr double kStepEpsilon = 1e-9;

}

std::filesystem::path PreferencesFileOf(const EngineConfig& config) {
    return DataDirOf(config) / "preferences.sqlite";
}

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_application(DataDirOf(m_config)),
      m_preferences(std::make_unique<Preferences>(PreferencesFileOf(m_config))),
      m_random(m_config.seed),
      m_prefabs(m_config.assetsDir),
      m_routines(m_time),
      m_scenes(std::make_unique<SceneManager>(*this)),
      m_staging(std::make_unique<Scene>("Staging", -1, *this)) {
    const std::filesystem::path buildList = m_config.assetsDir / "scenes" / "build.json";
    // The engine starts without a list as well; the warning is kept for configurations that name
    // an assets folder.
    if (std::filesystem::exists(buildList)) {
        m_scenes->ReadBuildSettings(buildList.parent_path());
    } else if (!m_config.assetsDir.empty()) {
        Log::Warning("no scene list at " + buildList.string());
    }
}

Engine::~Engine() {
    // Does nothing if Shutdown was already called explicitly.
    Shutdown();
}

GameObject& Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name), m_staging.get());
    return Adopt(std::move(object), parent, Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

GameObject& Engine::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent, const Vector3& position,
                          const Quaternion& rotation) {
    // The reference is taken before the tree is moved away; the object itself stays at the same
    // address.
    GameObject& raw = *tree;
    // The parent's scene takes precedence over the active one, so a child never ends up in a
    // different scene from its parent. A given parent must therefore already have a scene.
    Scene& scene = parent ? *parent->scene() : *m_scenes->activeScene();
    ObjectBuilder::Place(std::move(tree), scene, parent);
    raw.SetSceneRecursive(&scene);
    raw.transform().SetPosition(position);
    raw.transform().SetRotation(rotation);
    // Activation comes last, so that whatever it sets off finds the final parent, scene, position
    // and rotation.
    Lifecycle::Activate(raw);
    return raw;
}

// Copies the structure and creates the components, but leaves their registered fields alone: each
// source and its copy go into pairs, and each object into map, for Instantiate to finish the work.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, CopyMap& map,
                                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(original.name(), m_staging.get());
    map.Add(&original, copy.get());
    copy->m_tag = original.m_tag;
    copy->m_layer = original.m_layer;
    copy->m_activeSelf = original.m_activeSelf;
    // The members above are written directly, so the caches have to be told by hand.
    GameObject::HierarchyChanged();
    copy->transform().SetLocalPosition(original.transform().localPosition());
    copy->transform().SetLocalRotation(original.transform().localRotation());
    copy->transform().SetLocalScale(original.transform().localScale());
    for (const auto& component : original.components()) {
        const ComponentType* type = m_registry.TypeOf(*component);
        if (!type) {
            Log::Warning("copy of '" + original.Path() + "' leaves out a component of an unregistered type");
            continue;
        }
        Component* made = copy->AttachComponent(m_registry.Create(*type));
        // Set directly and not through SetEnabled, which would notify Lifecycle about a component
        // in a half-built tree.
        made->m_enabled = component->enabled();
        pairs.emplace_back(component.get(), made);
    }
    for (const auto& child : original.children()) {
        std::unique_ptr<GameObject> childCopy = CloneTree(*child, map, pairs);
        // The child is linked by hand, both its parent pointer and its place in the list; the
        // version change below belongs to that link.
        childCopy->m_parent = copy.get();
        copy->m_children.push_back(std::move(childCopy));
        GameObject::HierarchyChanged();
    }
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                GameObject* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<GameObject> copy = CloneTree(original, map, pairs);
    // Fields are copied once the whole tree exists, so references inside it point into the copy.
    for (const auto& [source, target] : pairs) {
        // TypeOf cannot be null here, as CloneTree pairs only components of registered types.
        for (const FieldInfo& field : m_registry.TypeOf(*source)->fields) {
            field.copy(*target, *source, map);
        }
    }
    return Adopt(std::move(copy), parent, position, rotation);
}

GameObject* Engine::Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                                GameObject* parent) {
    if (!prefab) {
        Log::Error("cannot instantiate a missing prefab");
        return nullptr;
    }
    LoadContext context(prefab->assetPath(), m_registry, &m_prefabs);
    ObjectBuilder builder(*this, context);
    GameObject& root = builder.Build(prefab->root(), *m_staging, nullptr);
    // Paths are looked up from the prefab's own root, and before Adopt, so references are in place
    // when the components are activated.
    context.ResolveAll([&root](const std::string& path) { return root.FindChild(path); });
    return &Adopt(m_staging->TakeRoot(root), parent, position, rotation);
}

void Engine::Destroy(GameObject& object) {
    // Repeated calls are harmless: the flag lets an object into the queue once. The object stays
    // allocated until DestroyPending, so pointers to it remain usable for the rest of the pass
    // that destroyed it.
    if (object.m_destroyPending) {
        return;
    }
    object.m_destroyPending = true;
    // The lifetime is stored beside the pointer because the object may be gone by the time the
    // queue is handled, for instance when its parent was freed first.
    m_destroyQueue.emplace_back(object.lifetime(), &object);
}

void Engine::Destroy(Component& component) {
    if (component.m_destroyPending) {
        return;
    }
    component.m_destroyPending = true;
    m_componentDestroyQueue.emplace_back(component.lifetime(), &component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only; '" + object.Path() + "' is not one");
        return;
    }
    Scene* from = object.scene();
    // An object already in the kept scene stays where it is, so calling this again has no effect.
    if (!from || from == &m_scenes->keptScene()) {
        return;
    }
    if (std::unique_ptr<GameObject> owned = from->TakeRoot(object)) {
        m_scenes->keptScene().AddRoot(std::move(owned));
    }
}

void Engine::DestroyPending() {
    // Destruction moments may destroy more; keep going until nothing is queued.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        // The batch is moved out before it is walked: a destruction moment that calls Destroy then
        // adds to the emptied member, not to the list being iterated, and the outer loop picks it
        // up.
        auto components = std::move(m_componentDestroyQueue);
        m_componentDestroyQueue.clear();
        for (auto& [alive, component] : components) {
            if (alive.expired()) {
                continue;
            }
            Lifecycle::DestroyComponent(*component);
            // Deletes the component at the end of this iteration, after its destruction moments
            // have run.
            std::unique_ptr<Component> owned = component->gameObject().DetachComponent(*component);
        }
        auto objects = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& [alive, object] : objects) {
            if (alive.expired()) {
                continue;
            }
            Lifecycle::DestroyTree(*object);
        }
        // Freeing is a second pass, so that destruction moments can still reach the other objects
        // of the batch. If a parent and its child are both queued, in that order, freeing the
        // parent expires the child's lifetime and the child is skipped here.
        for (auto& [alive, object] : objects) {
            if (alive.expired()) {
                continue;
            }
            std::unique_ptr<GameObject> owned = object->DetachFromParent();
        }
    }
}

void Engine::ForgetDestroyed(const Scene& scene) {
    std::erase_if(m_destroyQueue, [&](const auto& entry) {
        // The lifetime must be tested first; the pointer beside it may be followed only while the
        // object exists.
        return entry.first.expired() || entry.second->scene() == &scene;
    });
    std::erase_if(m_componentDestroyQueue, [&](const auto& entry) {
        return entry.first.expired() || entry.second->gameObject().scene() == &scene;
    });
}

// Walks depth first, a parent before its children, scene by scene. A false from visit ends the
// whole walk, not just the current branch.
void Engine::VisitObjects(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& object) {
        if (!visit(object)) {
            return false;
        }
        for (const auto& child : object.children()) {
            if (!walk(*child)) {
                return false;
            }
        }
        return true;
    };
    for (Scene* scene : m_scenes->loadedScenes()) {
        for (const auto& root : scene->roots()) {
            if (!walk(*root)) {
                return;
            }
        }
    }
}

const std::vector<GameObject*>& Engine::TaggedObjects(std::string_view tag) const {
    // Scenes look up their player or camera by tag every frame; the index follows the trees' changes.
    if (m_taggedVersion != GameObject::hierarchyVersion()) {
        // A rebuild empties the vectors handed out earlier, so a returned reference is good only
        // until the next lookup after a hierarchy change. Inactive objects are indexed too, and
        // callers filter them.
        m_tagged.clear();
        VisitObjects([&](GameObject& object) {
            auto it = m_tagged.find(object.tag());
            if (it == m_tagged.end()) {
                it = m_tagged.emplace(object.tag(), std::vector<GameObject*>{}).first;
            }
            it->second.push_back(&object);
            return true;
        });
        m_taggedVersion = GameObject::hierarchyVersion();
    }
    // Gives an unknown tag something lasting to refer to, since the function returns a reference.
    static const std::vector<GameObject*> kNone;
    const auto it = m_tagged.find(tag);
    return it == m_tagged.end() ? kNone : it->second;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* object : TaggedObjects(tag)) {
        if (object->activeInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    // Returns its own list, so the caller may create or destroy objects while going through it.
    std::vector<GameObject*> found;
    for (GameObject* object : TaggedObjects(tag)) {
        if (object->activeInHierarchy()) {
            found.push_back(object);
        }
    }
    return found;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    // A slash selects lookup by path, and a leading one is dropped: "/Ride/Wheel" is looked up as
    // "Ride/Wheel".
    if (nameOrPath.find('/') != std::string_view::npos) {
        const std::string_view path = nameOrPath.starts_with('/') ? nameOrPath.substr(1) : nameOrPath;
        for (Scene* scene : m_scenes->loadedScenes()) {
            // Each scene offers one match for the path; if that is inactive, the search moves on
            // to the next scene. The search by name below instead passes over inactive namesakes
            // within a scene.
            if (GameObject* found = scene->Find(path); found && found->activeInHierarchy()) {
                return found;
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    VisitObjects([&](GameObject& object) {
        if (object.name() == nameOrPath && object.activeInHierarchy()) {
            found = &object;
        }
        return found == nullptr;
    });
    return found;
}

namespace {

void CollectActive(const GameObject& object, std::vector<Component*>& components) {
    // Checking the object's own flag is enough, because the walk never goes below an inactive
    // ancestor. Disabled components are collected too, so callers still test isActiveAndEnabled.
    if (!object.activeSelf()) {
        return;
    }
    for (const auto& c : object.components()) {
        components.push_back(c.get());
    }
    for (const auto& child : object.children()) {
        CollectActive(*child, components);
    }
}

}

std::vector<Component*> Engine::ActiveComponents() const {
    // A copy: the moments called over it may add, remove or reorder components.
    if (m_activeComponentsVersion != GameObject::hierarchyVersion()) {
        m_activeComponents.clear();
        for (Scene* scene : m_scenes->loadedScenes()) {
            for (const auto& root : scene->roots()) {
                CollectActive(*root, m_activeComponents);
            }
        }
        m_activeComponentsVersion = GameObject::hierarchyVersion();
    }
    return m_activeComponents;
}

void Engine::RunFixedSteps() {
    // Time left over carries into the next frame. With frames of 1/60 s and steps of 0.02 s, the
    // first frame gathers 0.0167 and takes no step, the second reaches 0.0333 and takes one, the
    // third reaches 0.03 and takes one, leaving 0.01.
    m_fixedAccumulator += m_time.m_deltaTime;
    // A step that sets the time scale to 0 (a frozen prompt) is the frame's last: the rest of its time waits
    // in the accumulator until the game goes on, so a freeze holds on the same step at any frame rate.
    while (m_fixedAccumulator + kStepEpsilon >= m_time.m_fixedDeltaTime && m_time.m_fixedDeltaTime > 0.0f &&
           m_time.m_timeScale > 0.0f) {
        m_fixedAccumulator -= m_time.m_fixedDeltaTime;
        m_time.m_fixedTime += m_time.m_fixedDeltaTime;
        // Objects made since the frame began (a vehicle spawned by another's Start) start before the first
        // step they are in, as those of the frame before did: otherwise whether a step falls between their
        // making and their Start depends on the frame rate, and what Start sets (ignored collisions) reaches
        // the physics a step early or late and the ride parts at different frame rates.
        const std::vector<Component*> active = ActiveComponents();
        for (Component* c : active) {
            Lifecycle::StartIfDue(*c);
        }
        // The flag covers FixedUpdate and the subsystems' steps, but not the Starts above.
        m_time.m_inFixedStep = true;
        for (Component* c : active) {
            // Tested again for each component, as an earlier one in this step may have disabled or
            // deactivated it.
            if (c->isActiveAndEnabled()) {
                c->FixedUpdate();
            }
        }
        // Subsystems step after the components, so they work with what FixedUpdate has just set.
        ForEachSubsystem([&](Subsystem& s) { s.FixedStep(m_time.m_fixedDeltaTime); });
        m_time.m_inFixedStep = false;
    }
}

void Engine::Tick(double realDeltaSeconds) {
    if (m_shutDown) {
        return;
    }
    // A clock that steps backwards counts as no time passed.
    const double real = std::max(0.0, realDeltaSeconds);
    ++m_time.m_frameCount;
    m_time.m_unscaledDeltaTime = static_cast<float>(real);
    m_time.m_unscaledTime += real;
    // The cap applies before the scale: a frame of 0.5 s with a maximum of 0.1 and a scale of 0.5
    // gives 0.05, while the unscaled time still advances by 0.5. The cap also bounds how many
    // fixed steps one slow frame can cause.
    m_time.m_deltaTime = std::min(static_cast<float>(real), m_time.m_maximumDeltaTime) * m_time.m_timeScale;
    m_time.m_time += m_time.m_deltaTime;

    ForEachSubsystem([](Subsystem& s) { s.FrameBegin(); });
    for (Component* c : ActiveComponents()) {
        Lifecycle::StartIfDue(*c);
    }
    RunFixedSteps();
    for (Component* c : ActiveComponents()) {
        // A component made during the fixed steps may not have had its Start yet; it waits for the
        // next frame, so Update never comes before Start.
        if (c->isActiveAndEnabled() && c->m_started) {
            c->Update();
        }
    }
    // Routines resume between the two passes, so LateUpdate sees what they changed in this frame.
    m_routines.ResumeFrame();
    for (Component* c : ActiveComponents()) {
        if (c->isActiveAndEnabled() && c->m_started) {
            c->LateUpdate();
        }
    }
    ForEachSubsystem([](Subsystem& s) { s.Render(); });
    m_routines.ResumeEndOfFrame();
    // Freed only after the component passes and the end-of-frame routines, which may still hold
    // pointers to the queued objects.
    DestroyPending();
    ForEachSubsystem([](Subsystem& s) { s.FrameEnd(); });
    m_scenes->ProcessPending();
    // Comes after everything in this frame that may read input; input delivered between two ticks
    // therefore falls after this call and before the next Update.
    m_input.BeginFrame();
}

void Engine::RunFrames(int frames) {
    // Quit is looked at between frames, so the frame that requests it still runs to its end.
    for (int i = 0; i < frames && !m_application.quitRequested(); ++i) {
        Tick(m_config.headlessFrameTime);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Set before the callbacks, so that a component asking the application gets the new state.
    m_application.m_paused = paused;
    for (Component* c : ActiveComponents()) {
        if (c->isActiveAndEnabled()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Engine::SetApplicationFocused(bool focused) {
    m_application.m_focused = focused;
    for (Component* c : ActiveComponents()) {
        if (c->isActiveAndEnabled()) {
            c->OnApplicationFocus(focused);
        }
    }
}

void Engine::DropFile(const std::filesystem::path& file) {
    ForEachSubsystem([&](Subsystem& s) { s.FileDropped(file); });
}

void Engine::Shutdown() {
    if (m_shutDown) {
        return;
    }
    // Set before any destruction moment runs, so a Shutdown or Tick called from one returns at
    // once.
    m_shutDown = true;
    for (Scene* scene : m_scenes->loadedScenes()) {
        for (const auto& root : scene->roots()) {
            Lifecycle::DestroyTree(*root);
        }
    }
    // The entries point into trees that are about to be freed, and their moments have no later
    // frame to run in.
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    // Objects go before the subsystems their components may still call from destructors.
    m_scenes.reset();
    m_staging.reset();
    while (!m_subsystems.empty()) {
        // Removed from the back, so a subsystem goes before the ones that precede it in the list
        // and may still use them while closing.
        m_subsystems.pop_back();
    }
    // Flushed last, so that preferences written while objects and subsystems were closing are
    // included.
    m_preferences->Flush();
}

}
