#include "engine/core/Prefab.h"

#include "engine/core/DataNode.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

Prefab::Prefab(std::string assetPath, std::shared_ptr<const void> json)
    : m_assetPath(std::move(assetPath)), m_json(std::move(json)) {}

DataNode Prefab::root() const {
    return DataNode(m_json.get());
}

PrefabRef PrefabLibrary::Load(const std::string& assetPath) {
    if (auto it = m_cache.find(assetPath); it != m_cache.end()) {
        return it->second;
    }
    std::ifstream in(m_assetsDir / assetPath);
    if (!in) {
        Log::Error("prefab '" + assetPath + "' not found in " + m_assetsDir.string());
        return nullptr;
    }
    auto json = std::make_shared<nlohmann::json>(nlohmann::json::parse(in, nullptr, false));
    if (json->is_discarded() || !json->is_object()) {
        Log::Error("prefab '" + assetPath + "' is not a JSON object");
        return nullptr;
    }
    auto prefab = std::make_shared<const Prefab>(assetPath, std::shared_ptr<const void>(json, json.get()));
    m_cache.emplace(assetPath, prefab);
    return prefab;
}

}
