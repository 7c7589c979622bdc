#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

/// The SQLite file behind the preference store; used by one thread at a time.
class PreferenceDatabase {
public:
    using Value = std::variant<int, float, std::string>;
    /// Key → new value, or empty for a deleted key.
    using Changes = std::map<std::string, std::optional<Value>>;

    enum class WriteResult { Done, Busy, Failed };

    /// Opens (or creates) the file and reads every stored value into `values`. A damaged file (not a
    /// database, corrupt, or not of our shape) is set aside as "<name>.damaged-<UTC time>" and a fresh one is
    /// started in its place. Null, with a log line, when nothing on disk can be used.
    static std::unique_ptr<PreferenceDatabase> Open(const std::filesystem::path& file,
                                                    std::map<std::string, Value>& values);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    /// Applies the changes in one transaction, after deleting everything when `clearAll`. Busy when another
    /// process holds the write lock past the short busy timeout; nothing is applied then.
    WriteResult Write(bool clearAll, const Changes& changes, std::string& error);
    /// Moves the journal into the main file.
    void Checkpoint();

private:
    explicit PreferenceDatabase(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

}
