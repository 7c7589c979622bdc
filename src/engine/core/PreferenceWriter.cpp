/*
 * Writes preference changes on a thread of its own, so callers just queue them under m_mutex and
 * go on. Run takes the whole queue as one batch, writes it without holding the lock, and puts it
 * back for a later try if the write fails. Destruction lets the thread work off the queue, for a
 * limited time if writes keep failing.
 */
#include "engine/core/PreferenceWriter.h"

#include "engine/core/Log.h"

#include <utility>

namespace engine {

// Run starts during construction, so the members it uses must be declared before m_thread. The
// database must not be null.
PreferenceWriter::PreferenceWriter(std::unique_ptr<PreferenceDatabase> database)
    : m_database(std::move(database)), m_thread([this] { Run(); }) {}

PreferenceWriter::~PreferenceWriter() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so Run cannot miss it between testing its condition and falling
        // asleep.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PreferenceWriter::Set(const std::string& key, PreferenceDatabase::Value value) {
    {
        std::lock_guard lock(m_mutex);
        // One entry per key: setting 1, 2, 3 before the writer takes the queue writes just the 3.
        m_pending[key] = std::move(value);
    }
    m_wake.notify_all();
}

void PreferenceWriter::Delete(const std::string& key) {
    {
        std::lock_guard lock(m_mutex);
        // The empty entry has to stay queued, since the database may still hold an older value to
        // delete.
        m_pending[key] = std::nullopt;
    }
    m_wake.notify_all();
}

void PreferenceWriter::DeleteAll() {
    {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
        m_clearAll = true;
    }
    m_wake.notify_all();
}

void PreferenceWriter::Flush() {
    {
        std::lock_guard lock(m_mutex);
        m_flush = true;
    }
    m_wake.notify_all();
}

bool PreferenceWriter::WaitUntilWritten(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // False means the time ran out first.
    return m_written.wait_for(lock, timeout, [this] { return Idle(); });
}

void PreferenceWriter::Run() {
    std::unique_lock lock(m_mutex);
    std::chrono::steady_clock::time_point giveUpAt{};
    bool toldStall = false;
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_pending.empty() || m_clearAll || m_flush; });
        // A zero giveUpAt means that stopping has not been noticed yet; the deadline is set once,
        // so retries cannot push it back.
        if (m_stop && giveUpAt == std::chrono::steady_clock::time_point{}) {
            giveUpAt = std::chrono::steady_clock::now() + kFinalWait;
        }
        if (m_pending.empty() && !m_clearAll) {
            if (m_flush) {
                m_flush = false;
                lock.unlock();
                // Run without the lock, so callers can queue changes during the disk work. A flush
                // is served before the stop test below.
                m_database->Checkpoint();
                lock.lock();
                continue;
            }
            if (m_stop) {
                break;
            }
            continue;
        }

        PreferenceDatabase::Changes batch;
        batch.swap(m_pending);
        const bool clearAll = std::exchange(m_clearAll, false);
        const bool flush = std::exchange(m_flush, false);
        const bool stopping = m_stop;
        // Marks the time when a batch has left the queue but is not yet on disk.
        m_writing = true;
        lock.unlock();
        std::string error;
        const auto result = m_database->Write(clearAll, batch, error);
        if (result == PreferenceDatabase::WriteResult::Done && (flush || stopping)) {
            m_database->Checkpoint();
        }
        lock.lock();
        m_writing = false;

        if (result == PreferenceDatabase::WriteResult::Done) {
            if (toldStall) {
                Log::Info("preferences: the database takes writes again; every queued change is written");
                toldStall = false;
            }
            m_written.notify_all();
            continue;
        }
        // Back in the queue, behind nothing: a change made meanwhile is newer and wins.
        for (auto& [key, change] : batch) {
            // try_emplace leaves an existing entry alone: if 3 failed and 5 was set meanwhile, 5
            // stays.
            m_pending.try_emplace(key, std::move(change));
        }
        // The failed transaction undid its clearing too, so the next try must repeat it.
        m_clearAll = m_clearAll || clearAll;
        m_flush = m_flush || flush;
        if (!toldStall) {
            Log::Warning(std::string("preferences: ") +
                         (result == PreferenceDatabase::WriteResult::Busy ? "the database is locked by another process"
                                                                           : "cannot write") +
                         " (" + error + "); " + std::to_string(m_pending.size()) +
                         " changes stay queued and are tried again");
            toldStall = true;
        }
        if (m_stop && std::chrono::steady_clock::now() >= giveUpAt) {
            Log::Error("preferences: " + std::to_string(m_pending.size()) +
                       " changes could not be written before the end (" + error + ")");
            m_pending.clear();
            m_clearAll = false;
            m_written.notify_all();
            break;
        }
        // New changes do not cut the pause short; a first stop request does, for a prompt try.
        // Once giveUpAt is set the full pause applies again, or the loop would spin until the
        // deadline.
        m_wake.wait_for(lock, kRetryDelay, [&] { return m_stop && giveUpAt == std::chrono::steady_clock::time_point{}; });
    }
}

}
