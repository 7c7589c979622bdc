#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A read-only view of one value in a scene or prefab file, so that components read their fields
/// without seeing the JSON library. A missing value is a null node.
class DataNode {
public:
    DataNode() = default;
    /// Wraps a value owned elsewhere (a nlohmann::json inside the engine).
    explicit DataNode(const void* json) : m_json(json) {}

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    std::optional<bool> Bool() const;
    std::optional<double> Number() const;
    std::optional<std::string> String() const;

    /// Elements of an array, members of an object; 0 otherwise.
    std::size_t Size() const;
    DataNode At(std::size_t index) const;
    DataNode Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;

    /// Bytes of a Dump: messages show the start of a value, never megabytes of it.
    static constexpr std::size_t kDumpLimit = 300;

    /// The value as compact JSON text, for messages: cut after kDumpLimit bytes and a few levels deep.
    std::string Dump() const;

    const void* raw() const { return m_json; }

private:
    const void* m_json = nullptr;
};

}
