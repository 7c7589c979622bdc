/*
 * Keeps preferences in one SQLite table and sorts failures by what the caller can do about them.
 * Open runs TryOpen, which checks the file, prepares journal and table, and loads the rows; a
 * damaged file is renamed by SetAside and TryOpen runs once more on a fresh one. Afterwards Write
 * applies batches of changes, each in one transaction, so a batch that fails can be handed in
 * again whole. Checkpoint then moves journal pages into the main file. The connection has a longer
 * lock wait while opening than while writing.
 */
#include "engine/core/PreferenceDatabase.h"

#include "engine/core/FileStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <sqlite3.h>

#include <ctime>

namespace engine {
namespace {

// These numbers are stored in the type column, so existing ones must keep their values or old rows
// would be read as another type.
enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

// At start a lock held elsewhere may delay reading a little; writes later never wait this long.
constexpr int kOpenBusyMilliseconds = 500;
// Writes run off the frame; a short wait and a retry later beat holding the writer for seconds.
constexpr int kWriteBusyMilliseconds = 100;

// Damaged makes Open move the file away and start afresh; Unusable leaves the file where it is,
// since a lock or a full disk says nothing against its contents.
enum class OpenOutcome { Ok, Damaged, Unusable };

// The low byte is the primary code; extended codes add detail above it, so 267
// (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT. SQLITE_ERROR counts as damage because a
// prefs table without the expected columns fails with it when the SELECT is prepared.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR || primary == SQLITE_MISMATCH;
}

// Runs a statement; on failure the code tells damage (set the file aside) from other trouble.
OpenOutcome Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) {
        return OpenOutcome::Ok;
    }
    error = std::string(message ? message : sqlite3_errstr(code)) + " in: " + sql;
    // The message was allocated by SQLite and is already copied into error; freeing null does
    // nothing.
    sqlite3_free(message);
    return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable;
}

// A healthy database answers with the single row "ok"; otherwise the first row describes a
// problem, and that one is enough to decide. The text belongs to the statement, so it is copied
// into error before the finalize.
OpenOutcome CheckIntegrity(sqlite3* db, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &stmt, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable;
    }
    code = sqlite3_step(stmt);
    OpenOutcome outcome = OpenOutcome::Ok;
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!text || std::string(text) != "ok") {
            error = std::string("integrity check: ") + (text ? text : "no answer");
            outcome = OpenOutcome::Damaged;
        }
    } else if (code != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        outcome = IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable;
    }
    sqlite3_finalize(stmt);
    return outcome;
}

OpenOutcome LoadAll(sqlite3* db, std::map<std::string, PreferenceDatabase::Value>& values, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &stmt, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable;
    }
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // A row without a readable key cannot be addressed by the store, so it is passed over.
        if (!keyText) {
            continue;
        }
        std::string key(keyText);
        switch (sqlite3_column_int(stmt, 1)) {
        case kInt: values[key] = sqlite3_column_int(stmt, 2); break;
        case kFloat: values[key] = static_cast<float>(sqlite3_column_double(stmt, 2)); break;
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // The length is asked after the text, so it counts the bytes of the text form; a null
            // text comes with length 0 and gives an empty string.
            values[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
            break;
        }
        // The row is left in the table; it just does not reach the values.
        default:
            Log::Warning("preferences: key '" + Preferences::Excerpt(key) + "' has an unknown type; ignored");
            break;
        }
    }
    sqlite3_finalize(stmt);
    // The loop ends on any code but SQLITE_ROW, so a read that broke off halfway is told from the
    // real end here. The values may then be partly filled, and Open or the next TryOpen clears
    // them.
    if (code != SQLITE_DONE) {
        error = sqlite3_errstr(code);
        return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable;
    }
    return OpenOutcome::Ok;
}

// Each step runs only if those before it succeeded, with the integrity check ahead of anything
// that changes the database. On success the caller owns db.
OpenOutcome TryOpen(const std::filesystem::path& file, sqlite3*& db,
                    std::map<std::string, PreferenceDatabase::Value>& values, std::string& error) {
    values.clear();
    const int code = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unusable;
    }
    sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
    OpenOutcome outcome = CheckIntegrity(db, error);
    if (outcome == OpenOutcome::Ok) {
        // A database locked elsewhere may refuse the change of journal; it still works in its old one.
        std::string journalError;
        if (Exec(db, "PRAGMA journal_mode=WAL;", journalError) == OpenOutcome::Damaged) {
            error = journalError;
            outcome = OpenOutcome::Damaged;
        } else if (!journalError.empty()) {
            Log::Warning("preferences: " + journalError + "; keeping the database's own journal");
        }
    }
    if (outcome == OpenOutcome::Ok) {
        // The result is not used: without this setting commits still work, with SQLite's default
        // syncing.
        Exec(db, "PRAGMA synchronous=NORMAL;", error);
        // The value column has no declared type, so SQLite keeps an integer, real or text as it
        // was bound. A prefs table of another shape passes IF NOT EXISTS and is found out by the
        // SELECT in LoadAll.
        outcome = Exec(db,
                       "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                       "value);",
                       error);
    }
    if (outcome == OpenOutcome::Ok) {
        outcome = LoadAll(db, values, error);
    }
    if (outcome != OpenOutcome::Ok) {
        // Open may rename the file next, so the connection has to be gone first. Closing works
        // because the helpers have finalized their statements; sqlite3_close refuses while one is
        // left.
        sqlite3_close(db);
        db = nullptr;
    }
    return outcome;
}

// The damaged file and its journal go aside together; the shared-memory index is only a cache.
bool SetAside(const std::filesystem::path& file, std::filesystem::path& keptAs) {
    std::error_code ec;
    // The number separates files set aside under the same time stamp: if "-1" is taken, "-2" is
    // tried, up to "-99". symlink_status also counts a dangling link as taken.
    for (int n = 1; n < 100; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".damaged-" + UtcFileStamp() + "-" + std::to_string(n);
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) {
            continue;
        }
        // If the main file cannot be moved, nothing else is touched, so it stays together with its
        // journal.
        std::filesystem::rename(file, candidate, ec);
        if (ec) {
            return false;
        }
        std::filesystem::path wal = file;
        wal += "-wal";
        std::filesystem::path keptWal = candidate;
        keptWal += "-wal";
        // SQLite finds a journal by the database's name plus "-wal", so it must follow the new
        // name and must not lie beside the fresh database. An error is ignored, as there is often
        // no such file.
        std::filesystem::rename(wal, keptWal, ec);
        std::filesystem::path shm = file;
        shm += "-shm";
        std::filesystem::remove(shm, ec);
        keptAs = candidate;
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const std::filesystem::path& file,
                                                             std::map<std::string, Value>& values) {
    std::error_code ec;
    // A failure here is not reported on its own; a missing folder shows up as a failed open in
    // TryOpen.
    std::filesystem::create_directories(file.parent_path(), ec);
    sqlite3* db = nullptr;
    std::string error;
    OpenOutcome outcome = TryOpen(file, db, values, error);
    if (outcome == OpenOutcome::Damaged) {
        std::filesystem::path keptAs;
        if (SetAside(file, keptAs)) {
            Log::Error("preferences: " + file.string() + " is damaged (" + error + "); it is kept as " +
                       keptAs.filename().string() + " and a fresh database starts in its place");
            // There is no third try: if the fresh file fails as well, the code below falls back to
            // memory.
            outcome = TryOpen(file, db, values, error);
        } else {
            Log::Error("preferences: " + file.string() + " is damaged (" + error + ") and cannot be set aside");
            outcome = OpenOutcome::Unusable;
        }
    }
    if (outcome != OpenOutcome::Ok) {
        Log::Error("preferences: cannot use " + file.string() + " (" + error + "); keeping them in memory for this run");
        // A failed load may have left some rows behind; the caller gets all values or none.
        values.clear();
        return nullptr;
    }
    sqlite3_busy_timeout(db, kWriteBusyMilliseconds);
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<PreferenceDatabase>(new PreferenceDatabase(db));
}

PreferenceDatabase::~PreferenceDatabase() {
    sqlite3_close(m_db);
}

// Sequence: take the write lock, clear if asked, apply the changes, commit. Leaving early goes
// through fail, which rolls back.
PreferenceDatabase::WriteResult PreferenceDatabase::Write(bool clearAll, const Changes& changes, std::string& error) {
    auto fail = [&](int code) {
        // The message is copied first because the ROLLBACK replaces it. After a failed BEGIN there
        // is nothing to roll back, and that error is ignored.
        error = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
        const int primary = code & 0xff;
        // Busy is trouble that may pass by itself. The mask matters for extended codes too: 517
        // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? WriteResult::Busy : WriteResult::Failed;
    };
    // IMMEDIATE takes the write lock now, so a lock held elsewhere is met before any work is done
    // and not in the middle of the batch.
    int code = sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    // The clearing comes before the changes, so values set after a clear survive it.
    if (clearAll && (code = sqlite3_exec(m_db, "DELETE FROM prefs;", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code);
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    if ((code = sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);", -1,
                                   &upsert, nullptr)) != SQLITE_OK ||
        (code = sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?1;", -1, &remove, nullptr)) != SQLITE_OK) {
        // When the first prepare failed, upsert is null and finalizing it does nothing.
        sqlite3_finalize(upsert);
        return fail(code);
    }
    for (const auto& [key, change] : changes) {
        sqlite3_stmt* stmt = change ? upsert : remove;
        // A statement that has been stepped must be reset before it can be bound again; on its
        // first use this does nothing.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (change) {
            if (const int* i = std::get_if<int>(&*change)) {
                sqlite3_bind_int(stmt, 2, kInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&*change)) {
                sqlite3_bind_int(stmt, 2, kFloat);
                // Widening a finite float to double is exact, so the cast in LoadAll gives back
                // the same float.
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(*change);
                sqlite3_bind_int(stmt, 2, kString);
                sqlite3_bind_text(stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if ((code = sqlite3_step(stmt)) != SQLITE_DONE) {
            sqlite3_finalize(upsert);
            sqlite3_finalize(remove);
            return fail(code);
        }
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if ((code = sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code);
    }
    return WriteResult::Done;
}

void PreferenceDatabase::Checkpoint() {
    // PASSIVE does not wait for readers or writers: it copies what it can, and the rest stays
    // readable in the journal for a later checkpoint.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}
