#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

class DataNode;

/// A template object tree read from a JSON file under assets/; copied into a scene by Engine::Instantiate.
class Prefab {
public:
    Prefab(std::string assetPath, std::shared_ptr<const void> json);
    const std::string& assetPath() const { return m_assetPath; }
    /// The object description, the same shape as one entry of a scene's "objects".
    DataNode root() const;

private:
    std::string m_assetPath;
    std::shared_ptr<const void> m_json;
};

using PrefabRef = std::shared_ptr<const Prefab>;

/// Reads prefab files once and hands out shared references.
class PrefabLibrary {
public:
    /// Far beyond any prefab; a larger file is not read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

    explicit PrefabLibrary(std::filesystem::path assetsDir) : m_assetsDir(std::move(assetsDir)) {}
    /// Null (with a log line) when the file is missing or is not valid JSON.
    PrefabRef Load(const std::string& assetPath);

private:
    std::filesystem::path m_assetsDir;
    std::map<std::string, PrefabRef, std::less<>> m_cache;
};

}
