#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;

/// The argument a scene file stores with a bound call, or the value an event passes on.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

/// A component operation that scene data may bind to an event by name.
struct MethodInfo {
    std::string name;
    /// Number of parameters: 0 or 1.
    int arity = 0;
    std::function<void(Component&, const MethodArg&)> invoke;
};

/// A call stored in scene data: a target component, one of its registered operations and an optional argument.
struct PersistentCall {
    Component* target = nullptr;
    std::weak_ptr<void> targetLifetime;
    const MethodInfo* method = nullptr;
    MethodArg argument;
};

/// A list of calls made when something happens (a button click, a slider move). Calls bound in scene data
/// run first, then listeners added in code. A call whose target has been destroyed is skipped.
template <class... Args>
class BasicEvent {
    static_assert(sizeof...(Args) <= 1, "events pass at most one value");

public:
    void AddListener(std::function<void(Args...)> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    void AddPersistentCall(PersistentCall call) { m_calls.push_back(std::move(call)); }
    const std::vector<PersistentCall>& persistentCalls() const { return m_calls; }
    std::vector<PersistentCall>& persistentCalls() { return m_calls; }

    void Invoke(Args... args) const {
        // Copies, because a call may change this event (a button rebinding itself).
        const std::vector<PersistentCall> calls = m_calls;
        for (const PersistentCall& call : calls) {
            if (call.target && call.method && !call.targetLifetime.expired()) {
                call.method->invoke(*call.target, ArgumentFor(call, args...));
            }
        }
        const auto listeners = m_listeners;
        for (const auto& listener : listeners) {
            listener(args...);
        }
    }

private:
    static MethodArg ArgumentFor(const PersistentCall& call, Args... args) {
        if constexpr (sizeof...(Args) == 1) {
            if (std::holds_alternative<std::monostate>(call.argument) && call.method->arity == 1) {
                return MethodArg(args...);
            }
        }
        return call.argument;
    }

    std::vector<PersistentCall> m_calls;
    std::vector<std::function<void(Args...)>> m_listeners;
};

using Event = BasicEvent<>;
using FloatEvent = BasicEvent<float>;
using BoolEvent = BasicEvent<bool>;
using IntEvent = BasicEvent<int>;

}
