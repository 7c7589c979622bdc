#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class RoutineScheduler;

/// Names one running routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };

/// What a suspended routine waits for.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    /// Scaled or real seconds since start at which the wait ends.
    double until = 0.0;
    /// Frame in which the wait began; a frame wait ends in a later one.
    int frame = 0;
    std::function<bool()> predicate;
    RoutineId child;
};

/// A timed routine: a C++20 coroutine that a component starts with StartCoroutine.
/// Write `co_await WaitForSeconds(1.0f);` and the like inside it.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // Awaiting a routine runs it as a child under the same owner and waits until it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

/// Base of the waits: stores the condition in the routine's promise.
struct RoutineAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Waits seconds of scaled time; frozen while the time scale is 0.
struct WaitForSeconds : RoutineAwaiter {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

/// Waits seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : RoutineAwaiter {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

/// Waits until the routine phase of the next frame.
struct NextFrame : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const;
};

/// Waits until the end of this frame, after drawing.
struct WaitForEndOfFrame : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const;
};

/// Waits until the condition holds, checked once per frame from the next frame on. A condition that
/// captures anything with a destructor is named before it is awaited (`WaitUntil done(...); co_await done;`):
/// GCC 12 destroys the temporaries of a `co_await` operand twice when the routine is ended while it waits.
struct WaitUntil : RoutineAwaiter {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    void await_suspend(Routine::Handle h) const;
    std::function<bool()> condition;
};

}
