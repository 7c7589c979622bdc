/*
 * Connects the sources and listeners of the scene to one audio device. A registered source owns a
 * voice on the device, and Render sends every voice its current settings before the device
 * advances by the frame's time. Clips are cached by asset path and shared between sources. The
 * lists hold plain pointers, so sources and listeners must be removed before they are destroyed,
 * and the destructor clears the back pointers of those still registered.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Spatialization.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

AudioDeviceSettings SettingsOf(const Engine& engine) {
    AudioDeviceSettings settings;
    settings.silent = engine.config().headless;
    return settings;
}

} // namespace

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(engine, SettingsOf(engine)) {}

AudioSystem::AudioSystem(Engine& engine, const AudioDeviceSettings& settings)
    : m_engine(engine), m_device(OpenAudioDevice(settings)) {}

AudioSystem::~AudioSystem() {
    // Sources and listeners normally leave with their scenes first; any left just lose their device.
    for (AudioSource* source : m_sources) {
        source->m_system = nullptr;
        source->m_voice = 0;
    }
    for (AudioListener* listener : m_listeners) {
        listener->m_system = nullptr;
    }
}

void AudioSystem::SetVolume(float volume) {
    // The clamped value is what volume() returns: setting 2 stores 1.
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    m_device->SetMasterGain(m_volume);
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view assetPath) {
    if (assetPath.empty()) {
        return nullptr;
    }
    // The map's transparent comparison finds a string_view without building a string. A hit can be
    // null, for a path that failed before.
    auto it = m_clips.find(assetPath);
    if (it != m_clips.end()) {
        return it->second;
    }
    std::string key(assetPath);
    // A failure is kept too, so a missing file is reported once. The effects decode while the scene goes on
    // loading (a whole level's take tens of milliseconds); the music streams as it plays.
    auto clip = AudioClip::LoadOrStream(m_engine.AssetPath(assetPath), key);
    m_clips.emplace(std::move(key), clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioSystem::Resolve(const AudioClipRef& clip) {
    // A clip carried by the reference wins over its path and does not enter the cache.
    return clip.clip ? clip.clip : LoadClip(clip.assetPath);
}

std::size_t AudioSystem::heldSampleBytes() const {
    std::size_t bytes = m_device->streamBytes();
    for (const auto& [path, clip] : m_clips) {
        if (clip) {
            bytes += clip->data().size() * sizeof(std::int16_t);
        }
    }
    return bytes;
}

// Settings go first, so that the device's step already uses this frame's pitch and loop. The step
// takes unscaled time, so slowed game time does not slow the silent voices.
void AudioSystem::Render() {
    for (AudioSource* source : m_sources) {
        m_device->Apply(source->m_voice, SettingsFor(*source));
    }
    m_device->Update(m_engine.time().unscaledDeltaTime());
}

VoiceSettings AudioSystem::SettingsFor(const AudioSource& source) const {
    // With no listener, sounds are heard from the origin with no rotation.
    Vector3 listenerPosition(0.0f);
    Quaternion listenerRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (const AudioListener* ears = listener()) {
        listenerPosition = ears->transform().position();
        listenerRotation = ears->transform().rotation();
    }
    const Spatialization place = Spatialize(source.transform().position(), listenerPosition, listenerRotation,
                                            source.spatialBlend, source.minDistance, source.maxDistance);
    VoiceSettings settings;
    // The volume is limited before the roll-off: 1.5 at an attenuation of 0.5 gives 0.5, not 0.75.
    // Mute sets the gain to zero and leaves the voice playing. The master volume is not included,
    // as the device applies it.
    settings.gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * place.attenuation;
    settings.pitch = std::clamp(source.pitch, AudioDevice::kMinPitch, AudioDevice::kMaxPitch);
    settings.loop = source.loop;
    settings.direction = place.direction;
    return settings;
}

// The source must not be registered already: a second Add would replace m_voice and leave the
// first voice without an owner. Until the next Render the voice has default settings.
void AudioSystem::Add(AudioSource& source) {
    source.m_system = this;
    source.m_voice = m_device->CreateVoice();
    m_sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    // The voice goes first, while the source still knows its id.
    m_device->DestroyVoice(source.m_voice);
    source.m_voice = 0;
    source.m_system = nullptr;
    std::erase(m_sources, &source);
}

void AudioSystem::Add(AudioListener& listener) {
    // A listener added again moves to the back instead of appearing twice; the back one hears.
    std::erase(m_listeners, &listener);
    m_listeners.push_back(&listener);
    listener.m_system = this;
    if (m_listeners.size() > 1) {
        Log::Warning("audio: " + std::to_string(m_listeners.size()) +
                     " audio listeners are enabled; the one on '" + listener.gameObject().Path() + "' hears");
    }
}

void AudioSystem::Remove(AudioListener& listener) {
    // If the last one leaves, the listener enabled before it hears again.
    std::erase(m_listeners, &listener);
    listener.m_system = nullptr;
}

} // namespace engine
