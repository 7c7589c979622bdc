#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Time;

/// Owns the running routines and resumes them at the frame's routine phases.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component* owner, Routine routine);
    /// Starts a routine under the owner of a running one (for `co_await` of a routine).
    RoutineId StartChild(std::uint64_t parentId, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t runningCount() const;

    /// Resumes routines whose time, frame or condition wait is over.
    void ResumeFrame();
    /// Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    const Time& time() const { return m_time; }

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool dead = false;
    };

    bool IsWaitOver(const RoutineWait& wait) const;
    void Resume(std::size_t index);
    void Compact();

    const Time& m_time;
    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    int m_resumeDepth = 0;
};

}
