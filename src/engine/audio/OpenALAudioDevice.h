#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/VoiceClock.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace engine {

/// Plays voices through an OpenAL device: one OpenAL source per voice, one buffer per clip, shared; a
/// streamed clip instead gets a few buffers of its own on the voice, refilled from its `AudioStream` as they
/// are heard. The device applies no distance model of its own; the AudioSystem works out gain and direction.
class OpenALAudioDevice final : public AudioDevice {
public:
    /// Null when the device or its context cannot be made; the reason goes to `failure`.
    static std::unique_ptr<OpenALAudioDevice> Open(const std::string& deviceName, std::string& failure);
    /// A device that mixes only when asked (`Render`), 16-bit stereo at `frequency` Hz: what a sound card
    /// would be sent, for tests. Null when OpenAL offers none; the reason goes to `failure`.
    static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int frequency, std::string& failure);
    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    AudioBackend backend() const override { return AudioBackend::OpenAL; }
    std::string name() const override { return m_name; }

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
    void SetMasterGain(float gain) override;
    void Update(float realSeconds) override;
    std::size_t streamBytes() const override;

    /// Clips with samples on the device, for tests.
    std::size_t bufferCount() const { return m_buffers.size(); }
    /// On a loopback device, mixes the next `frames` stereo frames into `out` (room for `2 * frames`).
    void Render(std::int16_t* out, int frames);
    /// Chunks queued on a streamed voice, for tests.
    std::size_t queuedChunks(VoiceId voice) const;

private:
    OpenALAudioDevice(void* device, void* context, std::string name);
    /// Gives an opened device its context; null (and the device closed) when it refuses one.
    static std::unique_ptr<OpenALAudioDevice> WithContext(void* device, const int* attributes, bool loopback,
                                                          std::string& failure);

    struct QueuedChunk {
        std::uint32_t buffer = 0;
        std::uint64_t startFrame = 0;
        std::size_t frames = 0;
    };
    struct Voice {
        /// 0 when OpenAL had no source to give; the voice then keeps time like the null device.
        std::uint32_t source = 0;
        std::shared_ptr<const AudioClip> clip;
        /// The clip still decodes: its samples go to the source once they are there, and a Play asked
        /// meanwhile starts then (`startWhenDecoded`), counting as playing from the moment it was asked.
        bool awaitingSamples = false;
        bool startWhenDecoded = false;
        /// A start asked before the samples came, then paused.
        bool pausedBeforeStart = false;
        VoiceSettings settings;
        VoiceClock fallback;
        /// A streamed clip's decoder and the chunks queued on the source, oldest first.
        std::unique_ptr<AudioStream> stream;
        std::deque<QueuedChunk> queued;
        std::vector<std::uint32_t> spareBuffers;
        /// Played and not stopped or run out; it may wait for its first chunk.
        bool streamPlaying = false;
        bool streamPaused = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        std::uint32_t buffer = 0;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    /// The buffer holding a clip's samples, made on first use; 0 when OpenAL refused it.
    std::uint32_t BufferFor(const std::shared_ptr<const AudioClip>& clip);
    /// Gives a voice's source the samples of its clip.
    void Attach(Voice& voice);
    /// Stops a streamed voice's source and takes its queued buffers back.
    void StopStream(Voice& voice);
    /// Takes back the buffers heard and queues the chunks decoded since, up to `kQueuedOnVoice`.
    void FeedStream(Voice& voice);
    /// Streamed voice's buffers and decoder go.
    void ReleaseStream(Voice& voice);
    void UpdateStream(Voice& voice);
    /// Deletes buffers whose clip is gone (no voice holds it, so none plays it).
    void ReleaseUnusedBuffers();

    void* m_device;
    void* m_context;
    std::string m_name;
    std::map<VoiceId, Voice> m_voices;
    std::map<std::uint64_t, Buffer> m_buffers;
    VoiceId m_next = 1;
    bool m_sourcesExhaustedLogged = false;
    bool m_loopback = false;
};

} // namespace engine
