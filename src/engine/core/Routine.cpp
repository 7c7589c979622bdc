/*
 * Lets a coroutine suspend by writing a RoutineWait into its own promise, which the scheduler
 * tests on later passes. The scheduler must have set its pointer in the promise first, because the
 * timed and frame waits read the clock through it. A Routine owns its coroutine frame until it is
 * released or moved from.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <exception>
#include <string>

namespace engine {

// Logs and returns, so the coroutine goes on to its final suspend and counts as ended, like one
// that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

// Returning false resumes the parent at once. The child runs up to its first wait inside
// StartChild, so one that never waits has ended by then and the parent goes on without suspending.
bool Routine::await_suspend(Handle parent) {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    if (!scheduler || !m_handle) {
        return false;
    }
    RoutineId child = scheduler->StartChild(parent.promise().id, std::move(*this));
    if (!scheduler->IsRunning(child)) {
        return false;
    }
    parent.promise().wait = RoutineWait{.kind = WaitKind::Routine, .child = child};
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const Time& time = h.promise().scheduler->time();
    h.promise().wait = RoutineWait{.kind = WaitKind::Seconds, .until = time.time() + seconds};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    const Time& time = h.promise().scheduler->time();
    h.promise().wait = RoutineWait{.kind = WaitKind::RealSeconds, .until = time.unscaledTime() + seconds};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    const Time& time = h.promise().scheduler->time();
    // Begun in frame 7, the wait is over once frameCount() is 8.
    h.promise().wait = RoutineWait{.kind = WaitKind::NextFrame, .frame = time.frameCount()};
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{.kind = WaitKind::EndOfFrame};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    const Time& time = h.promise().scheduler->time();
    h.promise().wait = RoutineWait{.kind = WaitKind::Until, .frame = time.frameCount(), .predicate = condition};
}

}
