/*
 * Turns two stored switches into mute flags on the sources found at the time of the call, so it
 * has to run again after either preference changes.
 */
#include "game/run/AudioPreferences.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr char kMusicObject[] = "MUSIC";

}

void ApplyAudioPreferences(engine::Engine& engine) {
    // A missing key counts as on through the default of 1; a stored value other than 1 mutes.
    const bool musicOn = engine.preferences().GetInt(prefs::kMusic, 1) == 1;
    if (engine::GameObject* music = engine.Find(kMusicObject)) {
        if (auto* source = music->GetComponent<engine::AudioSource>()) {
            source->mute = !musicOn;
        }
    }
    const bool soundOn = engine.preferences().GetInt(prefs::kSound, 1) == 1;
    for (engine::AudioSource* source : engine.FindObjectsOfType<engine::AudioSource>()) {
        const engine::GameObject& object = source->gameObject();
        // Only the first source of each object is set.
        if (object.name() != kMusicObject && object.GetComponent<engine::AudioSource>() == source) {
            source->mute = !soundOn;
        }
    }
}

}
