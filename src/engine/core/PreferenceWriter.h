#pragma once

#include "engine/core/PreferenceDatabase.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// Writes preference changes to the database on a thread of its own, so that no frame waits for the disk
/// or for a lock another process holds. Changes to one key collapse into the latest; a write that fails
/// stays queued (unless a newer change replaced it) and is tried again.
class PreferenceWriter {
public:
    /// How long the end of the store waits for changes still queued, e.g. behind a lock held elsewhere.
    static constexpr std::chrono::milliseconds kFinalWait{2000};
    /// Pause before a write that failed is tried again.
    static constexpr std::chrono::milliseconds kRetryDelay{200};

    explicit PreferenceWriter(std::unique_ptr<PreferenceDatabase> database);
    /// Writes what is queued (waiting at most kFinalWait), then closes the database.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    void Set(const std::string& key, PreferenceDatabase::Value value);
    void Delete(const std::string& key);
    void DeleteAll();
    /// Asks for the queue to be written and the journal checkpointed, without waiting.
    void Flush();
    /// Waits until every change so far is in the database, at most `timeout`; true when it is.
    bool WaitUntilWritten(std::chrono::milliseconds timeout);

private:
    void Run();
    bool Idle() const { return m_pending.empty() && !m_clearAll && !m_writing; }

    std::unique_ptr<PreferenceDatabase> m_database;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    PreferenceDatabase::Changes m_pending;
    bool m_clearAll = false;
    bool m_flush = false;
    bool m_writing = false;
    bool m_stop = false;
    std::thread m_thread;
};

}
