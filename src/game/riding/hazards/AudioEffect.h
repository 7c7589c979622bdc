#pragma once

#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

namespace game {

/// A sound at a spot: the rider's body entering plays the object's own audio source once, unless it is
/// still playing (then the contact does nothing and the prop stays armed).
class AudioEffect : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AudioEffect>& type);

    /// Its own audio source, looked up at start.
    engine::Ref<engine::AudioSource> audioSource;

    /// Plays the source at any time, for buttons and animation events.
    void PlayAudio();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};

}
