#pragma once

#include <cstddef>
#include <memory>

namespace engine {

/// A reference to a scene object or component that reads empty once its target is destroyed, so a field
/// set in scene data never dangles. Reads like the pointer it replaces: `if (ref)`, `ref->`, `*ref`, and
/// conversion to `T*`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    /// The target, or null once it has been destroyed.
    T* get() const { return m_target && !m_lifetime.expired() ? m_target : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void Reset(T* target) {
        m_target = target;
        m_lifetime = target ? target->lifetime() : std::weak_ptr<void>();
    }

private:
    T* m_target = nullptr;
    std::weak_ptr<void> m_lifetime;
};

}
