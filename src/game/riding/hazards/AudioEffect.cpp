/*
 * The source found in `Start` serves both the contact and `PlayAudio`; without one, both do
 * nothing.
 */
#include "game/riding/hazards/AudioEffect.h"

#include "engine/audio/AudioSource.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void AudioEffect::Describe(engine::TypeBuilder<AudioEffect>& type) {
    type.Method("PlayAudio", &AudioEffect::PlayAudio);
}

void AudioEffect::Start() {
    audioSource = GetComponent<engine::AudioSource>();
}

// Leaves the box on, so a later contact can still play the sound.
void AudioEffect::PlayAudio() {
    if (audioSource) {
        audioSource->Play();
    }
}

void AudioEffect::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody") || !audioSource || audioSource->isPlaying()) {
        return;
    }
    audioSource->Play();
    hazards::DisarmOwnBox(*this);
}

}
