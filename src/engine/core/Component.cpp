/*
 * Lets a component act on the engine through its owning object: enable changes go to Lifecycle and
 * coroutine calls to the routine scheduler. A component exists before it is attached, so these
 * entry points test the owner first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

Component::Component() : m_lifetime(std::make_shared<int>(0)) {}

Component::~Component() = default;

// Precondition: the component is attached and its object has an engine, as neither pointer is
// tested.
Engine& Component::engine() const {
    return *m_gameObject->engine();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_gameObject) {
        Lifecycle::EnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_gameObject && m_gameObject->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
    // The enabled flag is not consulted: a disabled component on an active object can still start
    // routines.
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyed) {
        Log::Warning("routine not started: '" + (m_gameObject ? m_gameObject->Path() : std::string("?")) +
                     "' is inactive");
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (m_gameObject && m_gameObject->engine()) {
        engine().routines().Stop(id);
    }
}

void Component::StopAllCoroutines() {
    if (m_gameObject && m_gameObject->engine()) {
        engine().routines().StopAll(this);
    }
}

}
