/*
 * Reports loading problems with their file and JSON path, and holds object references back until
 * the objects exist. ResolveLater queues a reference and ResolveAll settles the queue once, after
 * building. CopyMap separately redirects references from originals to their copies.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace engine {

// Segments "objects" and "2" give "/objects/2"; with no segments the result is "/".
std::string LoadContext::path() const {
    std::string joined;
    for (const std::string& segment : m_segments) {
        joined += "/" + segment;
    }
    return joined.empty() ? "/" : joined;
}

void LoadContext::Error(std::string_view message) const {
    ++m_errors;
    Log::Error(m_file + ": " + path() + ": " + std::string(message));
}

void LoadContext::Warning(std::string_view message) const {
    Log::Warning(m_file + ": " + path() + ": " + std::string(message));
}

void LoadContext::ResolveLater(std::string objectPath, std::function<std::string(GameObject*)> assign) {
    // The path is stored as text now, because the scopes that form it will have closed by the time
    // ResolveAll reports a problem.
    m_pending.push_back(Pending{std::move(objectPath), path(), std::move(assign)});
}

PrefabRef LoadContext::LoadPrefab(const std::string& assetPath) {
    if (!m_prefabs) {
        Error("prefabs cannot be loaded here: '" + assetPath + "'");
        return nullptr;
    }
    PrefabRef prefab = m_prefabs->Load(assetPath);
    if (!prefab) {
        Error("no prefab at '" + assetPath + "'");
    }
    return prefab;
}

void LoadContext::ResolveAll(const std::function<GameObject*(const std::string&)>& lookup) {
    // An assign callback must not call ResolveLater: growing m_pending would invalidate this loop.
    for (Pending& pending : m_pending) {
        // An empty path skips the lookup but still reaches assign with null, and is an error only
        // if assign says so.
        GameObject* object = pending.objectPath.empty() ? nullptr : lookup(pending.objectPath);
        std::string problem = pending.assign(object);
        // The general message is used only when assign gave no text of its own.
        if (!object && !pending.objectPath.empty() && problem.empty()) {
            problem = "no object at '" + pending.objectPath + "'";
        }
        if (!problem.empty()) {
            ++m_errors;
            Log::Error(m_file + ": " + pending.jsonPath + ": " + problem);
        }
    }
    m_pending.clear();
}

GameObject* CopyMap::Map(GameObject* original) const {
    auto it = m_objects.find(original);
    return it == m_objects.end() ? original : it->second;
}

}
