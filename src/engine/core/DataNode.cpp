#include "engine/core/DataNode.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

const nlohmann::json* Json(const void* raw) { return static_cast<const nlohmann::json*>(raw); }

}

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
    return (IsArray() || IsObject()) ? Json(m_json)->size() : 0;
}

DataNode DataNode::At(std::size_t index) const {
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

std::string DataNode::Dump() const { return m_json ? Json(m_json)->dump() : "null"; }

}
