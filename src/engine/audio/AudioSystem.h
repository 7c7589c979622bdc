#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Subsystem.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;
class Engine;

/// Owns the sound device, the decoded clips and the global volume; in Render it works out how every
/// enabled AudioSource sounds to the listener and hands that to the device.
class AudioSystem : public Subsystem {
public:
    /// Opens the sound device, or the null device in a headless engine.
    explicit AudioSystem(Engine& engine);
    AudioSystem(Engine& engine, const AudioDeviceSettings& settings);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& device() { return *m_device; }
    Engine& engine() { return m_engine; }

    /// 0..1 over every source (what AudioListener.volume is elsewhere); 0 silences the game.
    float volume() const { return m_volume; }
    void SetVolume(float volume);

    /// The clip at an asset path (e.g. "sounds/tyre_ground.ogg"), decoded on first use and kept, or streamed
    /// when long (`AudioClip::LoadOrStream`); null when it cannot be read (logged once per path).
    std::shared_ptr<const AudioClip> LoadClip(std::string_view assetPath);
    /// Bytes of decoded samples held: every clip decoded whole, and what the streamed voices hold. Waits for
    /// clips still decoding.
    std::size_t heldSampleBytes() const;
    /// The clip a reference names: the clip it carries, or the one at its asset path.
    std::shared_ptr<const AudioClip> Resolve(const AudioClipRef& clip);

    /// The listener that hears: the one enabled last; null when none is.
    AudioListener* listener() const { return m_listeners.empty() ? nullptr : m_listeners.back(); }

    void Render() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    /// Volume, mute, pitch, loop and place of a source as the listener hears them now.
    VoiceSettings SettingsFor(const AudioSource& source) const;

    Engine& m_engine;
    std::unique_ptr<AudioDevice> m_device;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
    float m_volume = 1.0f;
};

} // namespace engine
