#pragma once

namespace engine {
class Engine;
}

namespace game {

/// Applies "Music" and "Sound" to the loaded scenes by muting only: the audio source of the active object
/// named "MUSIC" is muted unless "Music" is 1, and the first audio source of every other active object unless
/// "Sound" is 1. Objects inactive now, or created later, keep their mute state until the next call.
void ApplyAudioPreferences(engine::Engine& engine);

}
