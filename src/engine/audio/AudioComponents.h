#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "AudioSource" and "AudioListener" for scene files.
void RegisterAudioComponents(ComponentRegistry& registry);

} // namespace engine
