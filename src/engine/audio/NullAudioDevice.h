#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

#include <map>

namespace engine {

/// The device used when there is no sound card or none is wanted: silent, but each voice keeps its play
/// position by its clip's length and pitch, advanced by Update.
class NullAudioDevice final : public AudioDevice {
public:
    AudioBackend backend() const override { return AudioBackend::Null; }
    std::string name() const override { return "null"; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void UnPause(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetMasterGain(float gain) override { m_masterGain = gain; }
    void Update(float realSeconds) override;

    /// What a voice was last told, for tests; null for an unknown voice.
    const VoiceSettings* SettingsOf(VoiceId voice) const;
    float masterGain() const { return m_masterGain; }
    std::size_t voiceCount() const { return m_voices.size(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        VoiceClock clock;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::map<VoiceId, Voice> m_voices;
    VoiceId m_next = 1;
    float m_masterGain = 1.0f;
};

} // namespace engine
