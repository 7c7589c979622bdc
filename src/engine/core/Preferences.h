#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceWriter;

/// The persistent key-value store of integers, floats and strings, kept in SQLite (WAL) in the data folder.
/// Keys are case-sensitive. Every read supplies its default; a write is visible at once and reaches the
/// database moments later from a writer thread, so that no frame waits for the disk or for a lock another
/// process holds; Flush also checkpoints the journal. A damaged database is set aside and a fresh one
/// started.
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
    /// Asks for every write so far to reach the disk; does not wait.
    void Flush();
    /// Waits until every write so far is in the database, at most `timeout`; true when it is (also when
    /// the store lives in memory).
    bool WaitForWrites(std::chrono::milliseconds timeout);

    bool persistent() const { return m_writer != nullptr; }
    /// Changes whenever a value is set or deleted, and differs between stores: a reader that saw the same
    /// revision before may keep what it made of the values then.
    std::uint64_t revision() const { return m_revision; }

    /// A stored text as a log line may show it: the first few hundred bytes and the whole length.
    static std::string Excerpt(std::string_view text);

private:
    using Value = std::variant<int, float, std::string>;

    void Store(const std::string& key, Value value);
    template <class T>
    T Read(const std::string& key, const T& defaultValue) const;

    std::map<std::string, Value> m_values;
    // Keys whose stored type did not match a read, told once each.
    mutable std::set<std::string> m_wrongTypeTold;
    std::unique_ptr<PreferenceWriter> m_writer;
    // Revisions come from one counter for every store, so that a store made where another was gets new ones.
    static inline std::atomic<std::uint64_t> s_revisions{0};
    std::uint64_t m_revision = ++s_revisions;
};

}
