/*
 * Loads prefab files as parsed JSON and shares them between callers. Load looks in the cache
 * first, then checks, reads and parses the file, and stores just a good result, so a failed path
 * is tried again on the next call. A root node is made from a bare pointer to that JSON, so hold
 * the PrefabRef while nodes are in use.
 */
#include "engine/core/Prefab.h"

#include "engine/core/DataNode.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

Prefab::Prefab(std::string assetPath, std::shared_ptr<const void> json)
    : m_assetPath(std::move(assetPath)), m_json(std::move(json)) {}

DataNode Prefab::root() const {
    return DataNode(m_json.get());
}

PrefabRef PrefabLibrary::Load(const std::string& assetPath) {
    // The key is the path as spelled: "a.json" and "./a.json" name one file but are read and kept
    // separately.
    if (auto it = m_cache.find(assetPath); it != m_cache.end()) {
        return it->second;
    }
    const std::filesystem::path file = m_assetsDir / assetPath;
    std::error_code ec;
    // Only a regular file is read, and not a huge one: a folder, a device or a FIFO named as a prefab is an
    // error of the scene, not something to read from.
    if (assetPath.empty() || !std::filesystem::is_regular_file(file, ec)) {
        Log::Error("prefab '" + assetPath + "' not found in " + m_assetsDir.string());
        return nullptr;
    }
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
        Log::Error("prefab '" + assetPath + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has failbit set without eofbit, so it is caught here and not parsed
    // as empty text.
    if (!in && !in.eof()) {
        Log::Error("prefab '" + assetPath + "' cannot be read");
        return nullptr;
    }
    std::shared_ptr<nlohmann::json> json;
    try {
        json = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    } catch (const std::exception& error) {
        Log::Error("prefab '" + assetPath + "' cannot be read: " + error.what());
        return nullptr;
    }
    if (json->is_discarded() || !json->is_object()) {
        Log::Error("prefab '" + assetPath + "' is not a JSON object");
        return nullptr;
    }
    // The aliasing constructor shares ownership with json, so the JSON is destroyed as its real
    // type although Prefab holds a const void pointer.
    auto prefab = std::make_shared<const Prefab>(assetPath, std::shared_ptr<const void>(json, json.get()));
    m_cache.emplace(assetPath, prefab);
    return prefab;
}

}
