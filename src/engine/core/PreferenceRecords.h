#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

/// Dated records kept in the preference database's file, in tables of their own beside the preferences: what
/// a desktop stand-in for a platform service remembers for the player (achievements unlocked, scores
/// posted). Writes go straight to the file; they are rare (an unlock, a finished level), unlike preferences.
class PreferenceRecords {
public:
    struct Unlock {
        std::string id;
        /// seconds since 1970-01-01 UTC
        std::int64_t unlockedAt = 0;
    };
    struct Score {
        std::int64_t score = 0;
        /// seconds since 1970-01-01 UTC
        std::int64_t postedAt = 0;
        /// The board's score posted last.
        bool latest = false;
    };
    enum class Added { Yes, AlreadyThere, Failed };

    /// Opens the database file (creating the record tables); null, logged, when it cannot be used.
    static std::unique_ptr<PreferenceRecords> Open(const std::filesystem::path& file);
    ~PreferenceRecords();
    PreferenceRecords(const PreferenceRecords&) = delete;
    PreferenceRecords& operator=(const PreferenceRecords&) = delete;

    /// The first unlock of an id is kept with its time; later ones change nothing.
    Added AddUnlock(const std::string& id, std::int64_t unlockedAt);
    std::vector<Unlock> Unlocks() const;
    bool AddScore(const std::string& board, std::int64_t score, std::int64_t postedAt);
    /// The board's scores, best first; of equal scores the earlier first.
    std::vector<Score> Scores(const std::string& board) const;

private:
    explicit PreferenceRecords(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

}
