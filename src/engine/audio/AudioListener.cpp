/*
 * Keeps the listener registered with the AudioSystem while enabled; without that subsystem,
 * enabling does nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    if (AudioSystem* system = engine().GetSubsystem<AudioSystem>()) {
        system->Add(*this);
    }
}

void AudioListener::OnDisable() {
    if (m_system) {
        m_system->Remove(*this);
    }
}

} // namespace engine
