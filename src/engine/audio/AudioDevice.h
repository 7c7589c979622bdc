#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class AudioBackend { OpenAL, Null };

struct AudioDeviceSettings {
    /// Open no device at all and play silently (headless runs).
    bool silent = false;
    /// The OpenAL device to open; empty for the system's default.
    std::string deviceName;
};

/// How a voice sounds right now; the AudioSystem works it out from a source, the listener and the volume.
struct VoiceSettings {
    /// 0..1: the source's volume, mute and distance roll-off together; the global volume applies on top.
    float gain = 1.0f;
    /// Playback speed, AudioDevice::kMinPitch..kMaxPitch: 2 plays twice as fast, an octave up.
    float pitch = 1.0f;
    bool loop = false;
    /// Where the sound comes from, in the listener's frame (+x right, +y up, +z ahead), unit length;
    /// zero for a sound without direction.
    Vector3 direction{0.0f};
};

/// One voice of a device; 0 is none.
using VoiceId = std::uint32_t;

/// Plays clips on voices. Two backends: OpenAL, and a null device that plays silently but keeps the
/// time of every voice by the clip's length and pitch, so that playing and stopping behave the same
/// without a sound card. A streamed clip (`AudioClip::streamed`) plays on both through an `AudioStream`,
/// its chunks queued on the voice as they are heard.
class AudioDevice {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    virtual ~AudioDevice() = default;

    virtual AudioBackend backend() const = 0;
    /// For the log: the device's name.
    virtual std::string name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Stops the voice and gives it the clip it plays next (null for none).
    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Plays the voice's clip from its start, again if it was playing; nothing without a clip.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// Holds the voice where it is (not playing); UnPause goes on from there, Play starts again.
    virtual void Pause(VoiceId voice) = 0;
    virtual void UnPause(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip (at pitch 1), 0 when stopped.
    virtual float PlaybackTime(VoiceId voice) const = 0;
    /// 0..1 over every voice.
    virtual void SetMasterGain(float gain) = 0;
    /// Once per frame, with the frame's real duration in seconds. Streamed voices get their next chunks.
    virtual void Update(float realSeconds) = 0;
    /// Bytes of streamed samples the voices hold, decoded ahead or queued to be heard.
    virtual std::size_t streamBytes() const = 0;
};

/// Opens the sound device the settings ask for; when it cannot (no sound card) or `silent` is set, the null
/// device. Never fails; writes one info line saying which it is.
std::unique_ptr<AudioDevice> OpenAudioDevice(const AudioDeviceSettings& settings);

} // namespace engine
