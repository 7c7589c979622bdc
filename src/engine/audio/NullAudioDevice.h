#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/VoiceClock.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace engine {

/// The device used when there is no sound card or none is wanted: silent, but each voice keeps its play
/// position by its clip's length and pitch, advanced by Update. A streamed clip is fed to the voice chunk by
/// chunk as the real device would, as far ahead of the play position.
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
    std::size_t streamBytes() const override;

    /// What a voice was last told, for tests; null for an unknown voice.
    const VoiceSettings* SettingsOf(VoiceId voice) const;
    float masterGain() const { return m_masterGain; }
    std::size_t voiceCount() const { return m_voices.size(); }
    /// From now on keeps every sample a streamed voice is fed, in order, for tests.
    void RecordFed(VoiceId voice);
    /// The samples recorded since RecordFed; null for an unknown voice.
    const std::vector<std::int16_t>* FedSamples(VoiceId voice) const;

private:
    struct Queued {
        std::uint64_t startFrame = 0;
        std::size_t frames = 0;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        VoiceClock clock;
        std::unique_ptr<AudioStream> stream;
        /// The chunks fed and not yet heard, the first one `heard` frames in.
        std::deque<Queued> queued;
        double heard = 0.0;
        /// Some chunk came since the last Play.
        bool fedSinceStart = false;
        bool recording = false;
        std::vector<std::int16_t> fed;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    /// Tops up a streamed voice's queue and hears `realSeconds` of it.
    void AdvanceStream(Voice& voice, float realSeconds);
    void Feed(Voice& voice);
    static double StreamSeconds(const AudioStream& stream);

    std::map<VoiceId, Voice> m_voices;
    VoiceId m_next = 1;
    float m_masterGain = 1.0f;
};

} // namespace engine
