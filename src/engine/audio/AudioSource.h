#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

#include <memory>

namespace engine {

class AudioSystem;

/// Plays a clip at the place of its object. It plays only while enabled on an active object, through
/// the engine's AudioSystem; disabling it stops the sound. Without a sound card the clip plays silently
/// and isPlaying still ends after the clip's length divided by the pitch.
class AudioSource : public Component {
public:
    /// 0..1.
    float volume = 1.0f;
    /// Playback speed, 0.01..8: 2 plays twice as fast and an octave up. Changes are heard at once.
    float pitch = 1.0f;
    /// Silences the source without stopping it.
    bool mute = false;
    bool loop = false;
    /// Play as soon as the source is enabled (when its object becomes active).
    bool playOnAwake = true;
    /// 0 = 2D (same volume everywhere, no direction), 1 = 3D (linear roll-off, heard from its place).
    float spatialBlend = 0.0f;
    /// Full volume up to this distance from the listener, in metres.
    float minDistance = 1.0f;
    /// Silent from this distance on, in metres.
    float maxDistance = 500.0f;

    static void Describe(TypeBuilder<AudioSource>& type);

    const AudioClipRef& clip() const { return m_clip; }
    /// Stops the source and gives it another clip; it plays at the next Play.
    void SetClip(AudioClipRef clip);
    /// The decoded clip; null while the source is not enabled or the clip could not be read.
    const std::shared_ptr<const AudioClip>& loadedClip() const { return m_loaded; }

    /// From the start of the clip (again, if it was playing).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;
    /// The device's voice of this source; 0 while it is not enabled.
    VoiceId voice() const { return m_voice; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    void Load();
    std::string Where() const;

    AudioClipRef m_clip;
    std::shared_ptr<const AudioClip> m_loaded;
    AudioSystem* m_system = nullptr;
    VoiceId m_voice = 0;
    bool m_warnedNoClip = false;
    bool m_warnedInactive = false;
};

} // namespace engine
