/*
 * Answers reads from a map and hands each change on to a writer that owns the database. The file
 * is read once, in the constructor; after that the map is what counts and nothing is read back.
 * Setters meet in Store and getters in Read, and every change takes a new revision from the
 * counter the stores share. Without a writer the same code runs from memory alone.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Log.h"
#include "engine/core/PreferenceDatabase.h"
#include "engine/core/PreferenceWriter.h"

namespace engine {
namespace {

// The index is that of Value's alternatives, so the names must keep the order int, float, string.
const char* TypeName(std::size_t index) {
    constexpr const char* kNames[] = {"an integer", "a float", "a string"};
    return index < 3 ? kNames[index] : "a value";
}

}

Preferences::Preferences(const std::filesystem::path& databaseFile) {
    if (databaseFile.empty()) {
        return;
    }
    std::map<std::string, PreferenceDatabase::Value> values;
    // If the database does not open, m_writer stays null and the store runs in memory, as with an
    // empty path.
    if (auto database = PreferenceDatabase::Open(databaseFile, values)) {
        m_values = std::move(values);
        m_writer = std::make_unique<PreferenceWriter>(std::move(database));
    }
}

// Defaulted here, where PreferenceWriter is a complete type, as unique_ptr needs that to destroy
// the writer.
Preferences::~Preferences() = default;

std::string Preferences::Excerpt(std::string_view text) {
    constexpr std::size_t kShown = 200;
    if (text.size() <= kShown) {
        return std::string(text);
    }
    // A text of 250 bytes becomes its first 200 and "… (250 bytes)".
    return std::string(text.substr(0, kShown)) + "… (" + std::to_string(text.size()) + " bytes)";
}

void Preferences::Store(const std::string& key, Value value) {
    // Copied, not moved, because the writer below takes the value itself.
    m_values[key] = value;
    m_revision = ++s_revisions;
    if (m_writer) {
        m_writer->Set(key, std::move(value));
    }
}

template <class T>
T Preferences::Read(const std::string& key, const T& defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    // A key written with another type reads as absent, as the default is part of every read.
    if (m_wrongTypeTold.insert(key).second) {
        // A default-made T in a Value has the index of the wanted type, which TypeName turns into
        // words.
        const Value wanted = T{};
        const std::string stored = std::visit(
            [](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    return "'" + Excerpt(v) + "'";
                } else {
                    return std::to_string(v);
                }
            },
            it->second);
        Log::Warning("preferences: '" + Excerpt(key) + "' holds " + TypeName(it->second.index()) + " (" + stored +
                     "), not " + TypeName(wanted.index()) + "; the read's default is used");
    }
    return defaultValue;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const { return Read<int>(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(key, defaultValue);
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(key, defaultValue);
}
void Preferences::SetInt(const std::string& key, int value) { Store(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Store(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Store(key, value); }

bool Preferences::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
    m_values.erase(key);
    // The revision moves even when the key was absent.
    m_revision = ++s_revisions;
    if (m_writer) {
        m_writer->Delete(key);
    }
}

void Preferences::DeleteAll() {
    m_values.clear();
    m_revision = ++s_revisions;
    if (m_writer) {
        m_writer->DeleteAll();
    }
}

void Preferences::Flush() {
    if (m_writer) {
        m_writer->Flush();
    }
}

bool Preferences::WaitForWrites(std::chrono::milliseconds timeout) {
    return !m_writer || m_writer->WaitUntilWritten(timeout);
}

}
