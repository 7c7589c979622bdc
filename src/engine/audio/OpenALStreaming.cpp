/*
 * Keeps each streamed voice's OpenAL source supplied with decoded chunks. On an update, heard
 * buffers come off the source into a spare list, new chunks are popped from the decoder into spare
 * or fresh buffers, and a source that is neither playing nor paused is started again. The voice's
 * deque mirrors the source's own queue, oldest first, so the two must change together. Stopping
 * returns queued buffers to the spares; releasing also deletes them and drops the decoder.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>

// The streamed voices of the OpenAL device: a few buffers each, refilled from the voice's stream.

namespace engine {

void OpenALAudioDevice::UpdateStream(Voice& voice) {
    FeedStream(voice);
    // A paused voice is still topped up above, but must not reach the restart below, which would
    // end its pause.
    if (voice.streamPaused) {
        return;
    }
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return;
    }
    if (!voice.queued.empty()) {
        // Not started yet, unpaused, or ran dry on a late chunk: it goes on from what is queued.
        alSourcePlay(voice.source);
    } else if (voice.stream->finished()) {
        // Only an empty queue together with a finished decoder ends the voice here; if the decoder
        // is merely late, the flag stays set and a later update tries again.
        voice.streamPlaying = false;
    }
}

void OpenALAudioDevice::StopStream(Voice& voice) {
    alSourceStop(voice.source);
    // A stopped source gives back every buffer it holds.
    alSourcei(voice.source, AL_BUFFER, 0);
    for (const QueuedChunk& chunk : voice.queued) {
        voice.spareBuffers.push_back(chunk.buffer);
    }
    voice.queued.clear();
}

void OpenALAudioDevice::FeedStream(Voice& voice) {
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !voice.queued.empty(); --processed) {
        ALuint buffer = voice.queued.front().buffer;
        alSourceUnqueueBuffers(voice.source, 1, &buffer);
        voice.spareBuffers.push_back(buffer);
        voice.queued.pop_front();
    }
    const ALenum format = voice.clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (voice.queued.size() < AudioStream::kQueuedOnVoice) {
        std::optional<AudioStream::Chunk> chunk = voice.stream->Pop();
        if (!chunk) {
            return;
        }
        ALuint buffer = 0;
        // Clears any older error, so the check below judges this chunk alone.
        alGetError();
        if (!voice.spareBuffers.empty()) {
            buffer = voice.spareBuffers.back();
            voice.spareBuffers.pop_back();
        } else {
            alGenBuffers(1, &buffer);
        }
        // 1000 stereo frames make 1000 * 2 * 2 = 4000 bytes.
        const auto bytes = static_cast<ALsizei>(chunk->frames * static_cast<std::size_t>(voice.clip->channels()) *
                                                sizeof(std::int16_t));
        alBufferData(buffer, format, chunk->samples.data(), bytes, voice.clip->frequency());
        alSourceQueueBuffers(voice.source, 1, &buffer);
        // alBufferData has copied the samples, so the decoder can have the vector back.
        voice.stream->Recycle(std::move(chunk->samples));
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("audio: OpenAL refused a chunk of '" + voice.clip->name() + "'; it stops");
            alDeleteBuffers(1, &buffer);
            voice.streamPlaying = false;
            return;
        }
        voice.queued.push_back(QueuedChunk{buffer, chunk->startFrame, chunk->frames});
    }
}

void OpenALAudioDevice::ReleaseStream(Voice& voice) {
    if (!voice.stream) {
        return;
    }
    // OpenAL will not delete a buffer still queued on a source. Stopping first detaches them and
    // moves them to the spares, so one delete covers both.
    if (voice.source) {
        StopStream(voice);
    }
    if (!voice.spareBuffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(voice.spareBuffers.size()), voice.spareBuffers.data());
    }
    voice.spareBuffers.clear();
    voice.stream.reset();
    voice.streamPlaying = false;
    voice.streamPaused = false;
}

std::size_t OpenALAudioDevice::streamBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, v] : m_voices) {
        if (v.stream) {
            bytes += VoiceStreamBytes(*v.stream, v.queued);
        }
    }
    return bytes;
}

std::size_t OpenALAudioDevice::queuedChunks(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->queued.size() : 0;
}

} // namespace engine
