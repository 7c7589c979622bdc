#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class GameObject;
class Prefab;
class PrefabLibrary;
using PrefabRef = std::shared_ptr<const Prefab>;

/// What a loader knows while it reads one scene or prefab file: the file, the JSON path being read
/// (so every message names the place), and the object references to resolve once all objects exist.
class LoadContext {
public:
    LoadContext(std::string file, const ComponentRegistry& registry, PrefabLibrary* prefabs)
        : m_file(std::move(file)), m_registry(registry), m_prefabs(prefabs) {}

    const std::string& file() const { return m_file; }
    /// JSON pointer of the value being read, e.g. "/objects/2/components/0/fields/speed".
    std::string path() const;
    void Error(std::string_view message) const;
    void Warning(std::string_view message) const;
    int errorCount() const { return m_errors; }

    /// Enters one level of the JSON path for as long as it lives.
    class Scope {
    public:
        Scope(LoadContext& context, std::string segment) : m_context(context) {
            m_context.m_segments.push_back(std::move(segment));
        }
        Scope(LoadContext& context, std::size_t index) : Scope(context, std::to_string(index)) {}
        ~Scope() { m_context.m_segments.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& m_context;
    };

    /// Resolves an object path once the whole file has been built. `assign` gets the object (null when
    /// nothing is there) and returns an error text, or an empty one when it is satisfied.
    void ResolveLater(std::string objectPath, std::function<std::string(GameObject*)> assign);
    /// Loads a prefab by its asset path; null (and an error at the current place) when it cannot.
    PrefabRef LoadPrefab(const std::string& assetPath);
    const ComponentRegistry& registry() const { return m_registry; }

    /// Runs the pending resolutions against `lookup` (path → object); logs each failure at its place.
    void ResolveAll(const std::function<GameObject*(const std::string&)>& lookup);

private:
    struct Pending {
        std::string objectPath;
        std::string jsonPath;
        std::function<std::string(GameObject*)> assign;
    };

    std::string m_file;
    const ComponentRegistry& m_registry;
    PrefabLibrary* m_prefabs;
    std::vector<std::string> m_segments;
    std::vector<Pending> m_pending;
    mutable int m_errors = 0;
};

/// Maps objects of an original to their copies, so references inside a copied tree point into the copy.
class CopyMap {
public:
    void Add(const GameObject* original, GameObject* copy) { m_objects[original] = copy; }
    /// The copy of an object inside the copied tree; the object itself when it lies outside.
    GameObject* Map(GameObject* original) const;

private:
    std::map<const GameObject*, GameObject*> m_objects;
};

}
