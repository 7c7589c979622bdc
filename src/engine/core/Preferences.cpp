#include "engine/core/Preferences.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace engine {
namespace {

enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("preferences: ") + (error ? error : "unknown error") + " in: " + sql);
        sqlite3_free(error);
        return false;
    }
    return true;
}

}

Preferences::Preferences(const std::filesystem::path& databaseFile) {
    if (databaseFile.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(databaseFile.parent_path(), ec);
    if (sqlite3_open(databaseFile.string().c_str(), &m_db) != SQLITE_OK) {
        Log::Error("preferences: cannot open " + databaseFile.string() + ": " +
                   (m_db ? sqlite3_errmsg(m_db) : "out of memory") + "; keeping them in memory for this run");
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, 2000);
    const bool ready = Exec(m_db, "PRAGMA journal_mode=WAL;") && Exec(m_db, "PRAGMA synchronous=NORMAL;") &&
                       Exec(m_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                                  "type INTEGER NOT NULL, value);");
    if (!ready) {
        Log::Error("preferences: " + databaseFile.string() + " is unusable; keeping them in memory for this run");
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    LoadAll();
}

Preferences::~Preferences() {
    if (m_db) {
        Flush();
        sqlite3_close(m_db);
    }
}

void Preferences::LoadAll() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs;", -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("preferences: cannot read: ") + sqlite3_errmsg(m_db));
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) {
            continue;
        }
        std::string key(keyText);
        switch (sqlite3_column_int(stmt, 1)) {
        case kInt: m_values[key] = sqlite3_column_int(stmt, 2); break;
        case kFloat: m_values[key] = static_cast<float>(sqlite3_column_double(stmt, 2)); break;
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            m_values[key] = std::string(text ? text : "");
            break;
        }
        default: Log::Warning("preferences: key '" + key + "' has an unknown type; ignored"); break;
        }
    }
    sqlite3_finalize(stmt);
}

void Preferences::Store(const std::string& key, const Value& value) {
    m_values[key] = value;
    if (!m_db) {
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("preferences: cannot write '") + key + "': " + sqlite3_errmsg(m_db));
        return;
    }
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 2, kInt);
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, kFloat);
        sqlite3_bind_double(stmt, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(stmt, 2, kString);
        sqlite3_bind_text(stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::Error(std::string("preferences: cannot write '") + key + "': " + sqlite3_errmsg(m_db));
    }
    sqlite3_finalize(stmt);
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
    if (!m_db) {
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?1;", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
}

void Preferences::DeleteAll() {
    m_values.clear();
    if (m_db) {
        Exec(m_db, "DELETE FROM prefs;");
    }
}

void Preferences::Flush() {
    if (m_db) {
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

}
