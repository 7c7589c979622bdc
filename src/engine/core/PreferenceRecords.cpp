/*
 * Stores unlocks and scores in two tables over a connection of its own, apart from the preference
 * writer's. Open sets the lock wait, then the journal mode and tables, and hands the connection to
 * the object, which closes it at the end. Each call prepares its own Statement, binds, steps and
 * finalizes it on return, so no statement outlives a call and each insert commits by itself.
 * Failures are logged and reported through the result or an empty list.
 */
#include "engine/core/PreferenceRecords.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace engine {

namespace {

// The preference writer may hold the lock for a moment; a record waits that long rather than being lost.
constexpr int kBusyMilliseconds = 500;

// WAL with NORMAL sync, as the preferences use: a commit does not wait for the disk.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS service_unlocks (id TEXT PRIMARY KEY NOT NULL, unlocked_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS service_scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
    "posted_at INTEGER NOT NULL);";

// Owns one prepared statement for the length of a scope. When preparing fails, stmt is null, so
// callers must test it before binding or stepping; finalizing null does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            Log::Error(std::string("records: ") + sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

}

std::unique_ptr<PreferenceRecords> PreferenceRecords::Open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error("records: cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        // SQLite can hand out a handle even when opening fails, because it carries the error
        // message, so it is closed here too. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Set before the schema runs, because changing the journal mode and creating tables can meet
    // the writer's lock as well.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    char* message = nullptr;
    // The statements run in turn and stop at the first failure. IF NOT EXISTS leaves the records
    // of earlier runs alone.
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error("records: " + file.string() + ": " + (message ? message : "cannot create the tables"));
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<PreferenceRecords>(new PreferenceRecords(db));
}

PreferenceRecords::~PreferenceRecords() { sqlite3_close(m_db); }

PreferenceRecords::Added PreferenceRecords::AddUnlock(const std::string& id, std::int64_t unlockedAt) {
    Statement insert(m_db, "INSERT OR IGNORE INTO service_unlocks (id, unlocked_at) VALUES (?, ?);");
    if (!insert.stmt) {
        return Added::Failed;
    }
    sqlite3_bind_text(insert.stmt, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.stmt, 2, unlockedAt);
    if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
        Log::Error(std::string("records: unlock of '") + id + "' not kept: " + sqlite3_errmsg(m_db));
        return Added::Failed;
    }
    // An ignored duplicate also ends in SQLITE_DONE, so the count of changed rows tells the cases
    // apart. Adding "a" at 100 changes one row and gives Yes; adding it at 200 changes none, gives
    // AlreadyThere and keeps 100.
    return sqlite3_changes(m_db) > 0 ? Added::Yes : Added::AlreadyThere;
}

// Oldest first; unlocks within the same second come in rowid order. An empty list can also mean
// that the query could not be prepared, which is logged.
std::vector<PreferenceRecords::Unlock> PreferenceRecords::Unlocks() const {
    std::vector<Unlock> unlocks;
    Statement select(m_db, "SELECT id, unlocked_at FROM service_unlocks ORDER BY unlocked_at, rowid;");
    while (select.stmt && sqlite3_step(select.stmt) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
        unlocks.push_back({id ? id : "", sqlite3_column_int64(select.stmt, 1)});
    }
    return unlocks;
}

// Each post becomes a row of its own, so a repeated score is listed again and a lower one does not
// replace a better one.
bool PreferenceRecords::AddScore(const std::string& board, std::int64_t score, std::int64_t postedAt) {
    Statement insert(m_db, "INSERT INTO service_scores (board, score, posted_at) VALUES (?, ?, ?);");
    if (!insert.stmt) {
        return false;
    }
    sqlite3_bind_text(insert.stmt, 1, board.c_str(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.stmt, 2, score);
    sqlite3_bind_int64(insert.stmt, 3, postedAt);
    if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
        Log::Error("records: score on '" + board + "' not kept: " + sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

std::vector<PreferenceRecords::Score> PreferenceRecords::Scores(const std::string& board) const {
    std::vector<Score> scores;
    // The board is bound once for both uses of ?1. "Latest" goes by the highest rowid, not by
    // time: posting 50, 90, 70 lists 90, 70, 50 with 70 marked.
    Statement select(m_db,
                     "SELECT score, posted_at, rowid = (SELECT MAX(rowid) FROM service_scores WHERE board = ?1) "
                     "FROM service_scores WHERE board = ?1 ORDER BY score DESC, posted_at, rowid;");
    if (!select.stmt) {
        return scores;
    }
    sqlite3_bind_text(select.stmt, 1, board.c_str(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(select.stmt) == SQLITE_ROW) {
        scores.push_back({sqlite3_column_int64(select.stmt, 0), sqlite3_column_int64(select.stmt, 1),
                          sqlite3_column_int(select.stmt, 2) != 0});
    }
    return scores;
}

}
