/*
 * Simulates playback without sound, so that play state and time move on as they would with a card.
 * A clip decoded whole needs just its voice's clock, which Play starts with the clip's length and
 * Update advances. A streamed clip also has an AudioStream whose chunks Feed takes into a queue of
 * frame counts, and AdvanceStream uses up that queue at the pace of the pitch. The clock gives the
 * position, while the queue decides when new chunks are taken.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace engine {

// Null for an unknown id, which includes 0, as ids count up from 1. The pointer stays valid until
// that voice is destroyed.
NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

VoiceId NullAudioDevice::CreateVoice() {
    const VoiceId id = m_next++;
    m_voices[id] = Voice{};
    return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) {
    // Destroying a streamed voice joins its decoding thread, so this can wait for the chunk in
    // progress.
    m_voices.erase(voice);
}

void NullAudioDevice::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = Find(voice)) {
        v->clock.Stop();
        v->queued.clear();
        v->stream.reset();
        v->clip = std::move(clip);
        if (v->clip && v->clip->streamed()) {
            // Decoding begins here, before Play, so the first chunks may be ready by then. The
            // loop flag is the one last applied.
            v->stream = std::make_unique<AudioStream>(v->clip, v->settings.loop);
        }
    }
}

void NullAudioDevice::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) {
        v->settings = settings;
        if (v->stream) {
            v->stream->SetLooping(settings.loop);
        }
    }
}

// 480000 frames at 48000 Hz give 10 seconds.
double NullAudioDevice::StreamSeconds(const AudioStream& stream) {
    // A header that does not know the length: the clock runs until the stream finds the end.
    const std::uint64_t frames = stream.clipFrames();
    return frames > 0 ? static_cast<double>(frames) / stream.clip().frequency()
                      : std::numeric_limits<double>::max();
}

void NullAudioDevice::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip) {
        return;
    }
    if (!v->stream) {
        v->clock.Play(static_cast<double>(v->clip->samples()) / v->clip->frequency());
        return;
    }
    // The old queue has to go and the stream has to restart before Feed, or chunks from the
    // previous position would be counted as the new start.
    v->queued.clear();
    v->heard = 0.0;
    v->fedSinceStart = false;
    v->stream->Restart();
    v->clock.Play(StreamSeconds(*v->stream));
    Feed(*v);
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->clock.Stop();
        if (v->stream) {
            v->queued.clear();
            v->fedSinceStart = false;
            // Rewinding now lets the thread decode the clip's start ahead of the next Play.
            v->stream->Restart();
        }
    }
}

void NullAudioDevice::Pause(VoiceId voice) {
    // A stopped voice must not become paused, or a later UnPause would have something to resume.
    if (Voice* v = Find(voice); v && v->clock.playing()) {
        v->clock.SetPaused(true);
    }
}

void NullAudioDevice::UnPause(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->clock.SetPaused(false);
    }
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->clock.playing();
}

float NullAudioDevice::PlaybackTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->clock.position()) : 0.0f;
}

// Takes chunks until six are queued or the stream has none ready. The samples go straight back for
// reuse, since just the counts are needed here.
void NullAudioDevice::Feed(Voice& v) {
    while (v.queued.size() < AudioStream::kQueuedOnVoice) {
        std::optional<AudioStream::Chunk> chunk = v.stream->Pop();
        if (!chunk) {
            return;
        }
        if (v.recording) {
            // The vector is as large as a full chunk even when fewer frames were decoded: a last
            // stereo chunk of 2025 frames has 4050 valid values out of 22050 at 44100 Hz.
            v.fed.insert(v.fed.end(), chunk->samples.begin(),
                         chunk->samples.begin() +
                             static_cast<std::ptrdiff_t>(chunk->frames * static_cast<std::size_t>(v.clip->channels())));
        }
        v.queued.push_back(Queued{chunk->startFrame, chunk->frames});
        v.fedSinceStart = true;
        v.stream->Recycle(std::move(chunk->samples));
    }
}

void NullAudioDevice::AdvanceStream(Voice& v, float realSeconds) {
    // A paused voice goes on, so its queue still fills, while a stopped one does nothing.
    if (!v.clock.playing() && !v.clock.paused()) {
        return;
    }
    if (!v.fedSinceStart) {
        // A real voice is not heard before its first chunk; waiting for it here (a frame after the start, so
        // hardly ever) keeps headless time exact.
        v.stream->WaitForChunk(std::chrono::seconds(2));
        Feed(v);
    }
    const double pitch = std::clamp(v.settings.pitch, kMinPitch, kMaxPitch);
    if (v.clock.playing() && realSeconds > 0.0f) {
        // Counted in frames of the clip: half a second at pitch 2 and 44100 Hz is 44100 frames,
        // which uses up four chunks of 11025.
        v.heard += realSeconds * pitch * v.clip->frequency();
        while (!v.queued.empty() && v.heard >= static_cast<double>(v.queued.front().frames)) {
            v.heard -= static_cast<double>(v.queued.front().frames);
            v.queued.pop_front();
        }
        if (v.queued.empty()) {
            // Ran dry: like a real source it waits for the next chunk instead of skipping ahead.
            v.heard = 0.0;
        }
    }
    Feed(v);
    // The length can change while playing, once the decoding has found the real end.
    v.clock.SetLength(StreamSeconds(*v.stream));
    v.clock.Advance(realSeconds, pitch, v.settings.loop);
    if (v.queued.empty() && v.stream->finished()) {
        // The file ended before its header said, or holds nothing that decodes.
        v.clock.Stop();
    }
}

void NullAudioDevice::Update(float realSeconds) {
    for (auto& [id, v] : m_voices) {
        if (v.stream) {
            AdvanceStream(v, realSeconds);
        } else {
            v.clock.Advance(realSeconds, std::clamp(v.settings.pitch, kMinPitch, kMaxPitch), v.settings.loop);
        }
    }
}

std::size_t NullAudioDevice::streamBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, v] : m_voices) {
        if (v.stream) {
            // The queue keeps no samples, but its chunks are counted as if it did, as on a device
            // that holds them.
            bytes += VoiceStreamBytes(*v.stream, v.queued);
        }
    }
    return bytes;
}

// Points into the voice: later Apply calls show through it, and destroying the voice makes it
// invalid.
const VoiceSettings* NullAudioDevice::SettingsOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? &v->settings : nullptr;
}

void NullAudioDevice::RecordFed(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        // Chunks fed earlier are not included. A later Play or SetClip adds to the record and does
        // not clear it.
        v->recording = true;
    }
}

const std::vector<std::int16_t>* NullAudioDevice::FedSamples(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? &v->fed : nullptr;
}

} // namespace engine
