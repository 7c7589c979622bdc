/*
 * Runs coroutines from a list of entries kept in the order they were started. Start runs a routine
 * up to its first wait; ResumeFrame and ResumeEndOfFrame carry it on from there. Ending or
 * stopping a routine only marks its entry dead, and Compact destroys the coroutine frames later,
 * when m_resumeDepth is 0 and so no routine or pass is running.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : m_entries) {
        entry.handle.destroy();
    }
}

// The routine may already have ended when its id is returned; an empty one gives the invalid id 0.
RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    const std::uint64_t id = m_nextId++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    m_entries.push_back(Entry{id, owner, handle});
    Resume(m_entries.size() - 1);
    if (m_resumeDepth == 0) {
        Compact();
    }
    return RoutineId{id};
}

RoutineId RoutineScheduler::StartChild(std::uint64_t parentId, Routine routine) {
    Component* owner = nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.id == parentId) {
            owner = entry.owner;
        }
    }
    return Start(owner, std::move(routine));
}

// Only marks, as a routine may stop itself and its frame must outlive the resume. A child it
// awaits is an entry of its own and runs on.
void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& entry : m_entries) {
        if (entry.id == id.value) {
            entry.dead = true;
        }
    }
    if (m_resumeDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& entry : m_entries) {
        if (entry.owner == owner) {
            entry.dead = true;
        }
    }
    if (m_resumeDepth == 0) {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.id == id.value && !e.dead; });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; }));
}

bool RoutineScheduler::IsWaitOver(const RoutineWait& wait) const {
    switch (wait.kind) {
    case WaitKind::None: return true;
    case WaitKind::Seconds: return m_time.time() >= wait.until;
    case WaitKind::RealSeconds: return m_time.unscaledTime() >= wait.until;
    case WaitKind::NextFrame: return m_time.frameCount() > wait.frame;
    // ResumeEndOfFrame looks for this kind itself, so ResumeFrame must pass it over.
    case WaitKind::EndOfFrame: return false;
    // The frame test comes first, so the predicate is not called in the frame the wait began.
    case WaitKind::Until: return m_time.frameCount() > wait.frame && wait.predicate && wait.predicate();
    // A child stands after its parent in the list, so a parent whose child ends during a
    // ResumeFrame goes on in the next one.
    case WaitKind::Routine: return !IsRunning(wait.child);
    }
    return true;
}

void RoutineScheduler::Resume(std::size_t index) {
    // Resuming may start routines and grow the vector, so the entry is looked up again afterwards.
    Routine::Handle handle = m_entries[index].handle;
    handle.promise().wait = RoutineWait{};
    ++m_resumeDepth;
    handle.resume();
    --m_resumeDepth;
    if (handle.done()) {
        m_entries[index].dead = true;
    }
}

void RoutineScheduler::ResumeFrame() {
    // The raised depth keeps Compact from shifting indices under the loop, also when a predicate
    // stops a routine. Routines started meanwhile lie beyond count and have already run to their
    // first wait.
    ++m_resumeDepth;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_entries[i].dead && IsWaitOver(m_entries[i].handle.promise().wait)) {
            Resume(i);
        }
    }
    --m_resumeDepth;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++m_resumeDepth;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_entries[i].dead && m_entries[i].handle.promise().wait.kind == WaitKind::EndOfFrame) {
            Resume(i);
        }
    }
    --m_resumeDepth;
    Compact();
}

void RoutineScheduler::Compact() {
    if (m_resumeDepth != 0) {
        return;
    }
    // Destroying a frame runs destructors of its locals, which may stop other routines: collect first.
    std::vector<Routine::Handle> finished;
    auto dead = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; });
    for (auto it = dead; it != m_entries.end(); ++it) {
        finished.push_back(it->handle);
    }
    m_entries.erase(dead, m_entries.end());
    // Kept above 0 so that a Stop from a destructor marks its entry without entering Compact
    // again; the next Compact sweeps it.
    ++m_resumeDepth;
    for (Routine::Handle h : finished) {
        h.destroy();
    }
    --m_resumeDepth;
}

}
