/*
 * Reads JSON values through an untyped pointer, which keeps the library out of the header.
 * Accessors test the type first and answer a mismatch with an empty optional, 0 or a null node, so
 * lookups can be chained without checks in between. A node owns nothing: the JSON document must
 * outlive it.
 */
#include "engine/core/DataNode.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

const nlohmann::json* Json(const void* raw) { return static_cast<const nlohmann::json*>(raw); }

}

// A missing value and an explicit null look the same here; Has tells them apart, being true for a
// key whose value is null.
bool DataNode::IsNull() const { return !m_json || Json(m_json)->is_null(); }
bool DataNode::IsBool() const { return m_json && Json(m_json)->is_boolean(); }
bool DataNode::IsNumber() const { return m_json && Json(m_json)->is_number(); }
bool DataNode::IsString() const { return m_json && Json(m_json)->is_string(); }
bool DataNode::IsArray() const { return m_json && Json(m_json)->is_array(); }
bool DataNode::IsObject() const { return m_json && Json(m_json)->is_object(); }

std::optional<bool> DataNode::Bool() const {
    if (IsBool()) {
        return Json(m_json)->get<bool>();
    }
    // Numbers count as flags too: 0 is false, and 1, -2 or 0.5 are true.
    if (IsNumber()) {
        return Json(m_json)->get<double>() != 0.0;
    }
    return std::nullopt;
}

std::optional<double> DataNode::Number() const {
    if (IsNumber()) {
        return Json(m_json)->get<double>();
    }
    if (IsBool()) {
        return Json(m_json)->get<bool>() ? 1.0 : 0.0;
    }
    return std::nullopt;
}

std::optional<std::string> DataNode::String() const {
    if (IsString()) {
        return Json(m_json)->get<std::string>();
    }
    return std::nullopt;
}

std::size_t DataNode::Size() const {
    // The type test matters because the library reports a size of 1 for a plain number or text.
    return (IsArray() || IsObject()) ? Json(m_json)->size() : 0;
}

DataNode DataNode::At(std::size_t index) const {
    // The library's const operator[] does not check the index, so a bad one must be caught here.
    if (!IsArray() || index >= Json(m_json)->size()) {
        return DataNode();
    }
    return DataNode(&(*Json(m_json))[index]);
}

DataNode DataNode::Get(std::string_view key) const {
    if (!IsObject()) {
        return DataNode();
    }
    auto it = Json(m_json)->find(key);
    return it == Json(m_json)->end() ? DataNode() : DataNode(&*it);
}

bool DataNode::Has(std::string_view key) const { return IsObject() && Json(m_json)->contains(key); }

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> keys;
    if (IsObject()) {
        for (auto it = Json(m_json)->begin(); it != Json(m_json)->end(); ++it) {
            keys.push_back(it.key());
        }
    }
    return keys;
}

namespace {

// The library's dump recurses once per level; a hostile file nests tens of thousands deep. Messages only
// need the start of a value.
void DumpBounded(const nlohmann::json& json, std::string& out, int depth) {
    constexpr int kMaxDepth = 8;
    // The limit is tested between values, so one long text can still overshoot it; Dump cuts the
    // excess.
    if (out.size() > DataNode::kDumpLimit) {
        return;
    }
    if (json.is_array() || json.is_object()) {
        if (depth >= kMaxDepth) {
            out += json.is_array() ? "[…]" : "{…}";
            return;
        }
        out += json.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = json.begin(); it != json.end() && out.size() <= DataNode::kDumpLimit; ++it) {
            out += first ? "" : ",";
            first = false;
            if (json.is_object()) {
                // Passing the key through the library adds its quotes and escapes.
                out += nlohmann::json(it.key()).dump() + ":";
            }
            DumpBounded(*it, out, depth + 1);
        }
        out += json.is_array() ? ']' : '}';
        return;
    }
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a
    // message is being built.
    out += json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}

std::string DataNode::Dump() const {
    if (!m_json) {
        return "null";
    }
    std::string out;
    DumpBounded(*Json(m_json), out, 0);
    // The mark comes on top of the limit: a 450-byte value yields its first 300 bytes and then the
    // ellipsis.
    if (out.size() > kDumpLimit) {
        out.resize(kDumpLimit);
        out += "…";
    }
    return out;
}

}
