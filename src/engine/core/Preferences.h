#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

/// The persistent key-value store of integers, floats and strings, kept in SQLite (WAL) in the data folder.
/// Keys are case-sensitive. Every read supplies its default; a write is visible at once and reaches the
/// database immediately, so it survives a process kill; Flush also checkpoints the journal.
class Preferences {
public:
    /// Opens (or creates) the database file; with an empty path the store lives in memory only.
    explicit Preferences(const std::filesystem::path& databaseFile);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Flush();

    bool persistent() const { return m_db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;

    void LoadAll();
    void Store(const std::string& key, const Value& value);
    template <class T>
    T Read(const std::string& key, const T& defaultValue) const;

    sqlite3* m_db = nullptr;
    std::map<std::string, Value> m_values;
};

}
