/*
 * Plays voices through OpenAL sources, in one of three ways. A decoded clip is attached as one
 * buffer that voices share, a streamed clip is queued chunk by chunk from an AudioStream, and a
 * voice that got no source runs on a silent fallback clock. A clip still being decoded leaves its
 * voice waiting: Play and Pause are remembered in flags that Update carries out once the samples
 * are there. Calls that touch OpenAL first make this device's context current, and Update must run
 * regularly for waiting, streamed and fallback voices to move on.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include "engine/core/Log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <algorithm>

namespace engine {

namespace {

ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}

ALCcontext* AsContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

/// OpenAL calls act on the current context; another device may have been made current since.
void MakeCurrent(void* context) {
    if (alcGetCurrentContext() != AsContext(context)) {
        alcMakeContextCurrent(AsContext(context));
    }
}

} // namespace

// An empty name opens the system's default device. On failure the result is null and `failure`
// holds the reason.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(const std::string& deviceName,
                                                           std::string& failure) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        failure =
            deviceName.empty() ? "no default sound device" : "no sound device named '" + deviceName + "'";
        return nullptr;
    }
    // No voice sends to effect slots (the game uses no OpenAL effects): OpenAL Soft makes 256 voices with
    // the context whatever the source count, and two sends each cost 0.75 MiB of them.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    return WithContext(device, attributes, false, failure);
}

// Opens a device that mixes into memory when Render asks for it, instead of playing to a sound
// card.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int frequency, std::string& failure) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        failure = "OpenAL offers no loopback device";
        return nullptr;
    }
    // Pairs of attribute and value, closed by a zero. Stereo and 16 bits fix the layout that
    // Render writes.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, frequency, 0};
    return WithContext(device, attributes, true, failure);
}

// Takes over the opened device: it is closed here on failure, and by the returned object's
// destructor otherwise.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::WithContext(void* openedDevice, const int* attributes,
                                                                  bool loopback, std::string& failure) {
    ALCdevice* device = AsDevice(openedDevice);
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        failure = "the sound device refused a context";
        // The context can exist and still refuse to become current; it must be destroyed before
        // its device is closed.
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    // Roll-off and panning are worked out by the AudioSystem, the same for every backend.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
    std::string name = specifier ? specifier : "OpenAL";
    auto opened = std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context, std::move(name)));
    opened->m_loopback = loopback;
    return opened;
}

// `out` needs room for two values per frame, so 512 frames take 1024. On a device that is not a
// loopback it is left untouched.
void OpenALAudioDevice::Render(std::int16_t* out, int frames) {
    if (m_loopback && frames > 0) {
        MakeCurrent(m_context);
        alcRenderSamplesSOFT(AsDevice(m_device), out, frames);
    }
}

OpenALAudioDevice::OpenALAudioDevice(void* device, void* context, std::string name)
    : m_device(device), m_context(context), m_name(std::move(name)) {}

// The order matters: OpenAL does not delete a buffer that a source still uses, so sources go
// before buffers. The context must no longer be current when it is destroyed, and the device
// closes last.
OpenALAudioDevice::~OpenALAudioDevice() {
    MakeCurrent(m_context);
    for (auto& [id, voice] : m_voices) {
        ReleaseStream(voice);
        if (voice.source) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
    }
    for (auto& [id, buffer] : m_buffers) {
        alDeleteBuffers(1, &buffer.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(m_context));
    alcCloseDevice(AsDevice(m_device));
}

OpenALAudioDevice::Voice* OpenALAudioDevice::Find(VoiceId voice) {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

const OpenALAudioDevice::Voice* OpenALAudioDevice::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

VoiceId OpenALAudioDevice::CreateVoice() {
    MakeCurrent(m_context);
    Voice voice;
    // Clears an older error, so that the check below sees the result of alGenSources alone.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
        // Source 0 marks a voice that runs on the fallback clock. It still gets an id, so callers
        // need no special case.
        voice.source = 0;
        if (!m_sourcesExhaustedLogged) {
            Log::Warning("audio: OpenAL has no more sources; further voices play silently");
            m_sourcesExhaustedLogged = true;
        }
    } else {
        // Positions are relative to the listener, so Apply can pass a direction and the OpenAL
        // listener need not move.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    const VoiceId id = m_next++;
    m_voices[id] = std::move(voice);
    return id;
}

void OpenALAudioDevice::DestroyVoice(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) {
        return;
    }
    MakeCurrent(m_context);
    // The stream is released while the source it feeds still exists.
    ReleaseStream(it->second);
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    m_voices.erase(it);
}

// Gives the OpenAL buffer of a clip, filling it on first use; voices with the same clip share it.
// Returns 0 when OpenAL refused the samples.
std::uint32_t OpenALAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = m_buffers.find(clip->id());
    if (it != m_buffers.end()) {
        return it->second.buffer;
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size counts the values of both channels: one second of stereo at 44100 Hz is 88200
    // values, or 176400 bytes.
    const auto bytes = static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t));
    alBufferData(buffer, format, clip->data().data(), bytes, clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio: OpenAL refused the samples of '" + clip->name() + "'; it plays silently");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A refused clip is stored with buffer 0, so it is not tried and logged again. The entry does
    // not keep the clip alive, which is how ReleaseUnusedBuffers can tell that it is gone.
    m_buffers[clip->id()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALAudioDevice::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    MakeCurrent(m_context);
    // Whatever the old clip left pending is cleared first, so that a remembered Play cannot start
    // the new clip.
    v->fallback.Stop();
    v->startWhenDecoded = false;
    v->pausedBeforeStart = false;
    v->awaitingSamples = false;
    ReleaseStream(*v);
    if (v->source) {
        // OpenAL changes the buffer of a stopped source, not of a playing one. Detaching it here,
        // before the clip is let go, also leaves the old buffer free to be deleted.
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
    }
    v->clip = std::move(clip);
    if (v->source && v->clip) {
        if (v->clip->streamed()) {
            v->stream = std::make_unique<AudioStream>(v->clip, v->settings.loop);
            alSourcei(v->source, AL_LOOPING, AL_FALSE);
        } else if (v->clip->decoded()) {
            Attach(*v);
        } else {
            // Waiting for the decode here would stall the caller, so Update attaches the buffer
            // later.
            v->awaitingSamples = true;
        }
    }
}

void OpenALAudioDevice::Attach(Voice& voice) {
    voice.awaitingSamples = false;
    // With buffer 0 the source stays empty, and playing it ends at once.
    if (const std::uint32_t buffer = BufferFor(voice.clip)) {
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    }
}

void OpenALAudioDevice::Apply(VoiceId voice, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // Kept even without a source, since Update takes the fallback's pitch and loop from here and
    // SetClip gives the loop to a new stream.
    v->settings = settings;
    if (!v->source) {
        return;
    }
    MakeCurrent(m_context);
    alSourcef(v->source, AL_GAIN, std::clamp(settings.gain, 0.0f, 1.0f));
    alSourcef(v->source, AL_PITCH, std::clamp(settings.pitch, kMinPitch, kMaxPitch));
    // A streamed voice loops in its stream; looping its queue would repeat the few chunks it holds.
    alSourcei(v->source, AL_LOOPING, settings.loop && !v->stream ? AL_TRUE : AL_FALSE);
    if (v->stream) {
        v->stream->SetLooping(settings.loop);
    }
    // OpenAL's listener looks down -z; ours looks down +z.
    alSource3f(v->source, AL_POSITION, settings.direction.x, settings.direction.y, -settings.direction.z);
}

void OpenALAudioDevice::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip) {
        return;
    }
    if (!v->source) {
        // The fallback runs for the clip's length: 88200 frames at 44100 Hz give 2 seconds.
        v->fallback.Play(static_cast<double>(v->clip->samples()) / v->clip->frequency());
        return;
    }
    if (v->awaitingSamples) {
        // Update starts the source once the samples are attached.
        v->startWhenDecoded = true;
        return;
    }
    MakeCurrent(m_context);
    if (v->stream) {
        // The source is stopped and the stream restarted before feeding, so that the new start
        // does not follow chunks of the old position.
        StopStream(*v);
        v->stream->Restart();
        v->streamPlaying = true;
        v->streamPaused = false;
        FeedStream(*v);
        // With no chunk decoded yet there is nothing to start; streamPlaying stays set, so Update
        // goes on handling the voice.
        if (!v->queued.empty()) {
            alSourcePlay(v->source);
        }
        return;
    }
    // Playing a paused source would resume it; rewinding first makes it start at the first sample.
    alSourceRewind(v->source);
    alSourcePlay(v->source);
}

void OpenALAudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    v->fallback.Stop();
    // A Play or Pause still waiting for samples is forgotten too, so the clip does not start after
    // this Stop.
    v->startWhenDecoded = false;
    v->pausedBeforeStart = false;
    if (v->source) {
        MakeCurrent(m_context);
        alSourceStop(v->source);
    }
    if (v->stream) {
        v->streamPlaying = false;
        v->streamPaused = false;
        StopStream(*v);
        // Has the thread decode the clip's start again, ready for the next Play.
        v->stream->Restart();
    }
}

void OpenALAudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    if (!v->source) {
        if (v->fallback.playing()) {
            v->fallback.SetPaused(true);
        }
        return;
    }
    if (v->awaitingSamples) {
        // Turns a remembered Play into a remembered pause. The first half of the condition keeps
        // it through a second Pause, when startWhenDecoded is already false.
        v->pausedBeforeStart = v->pausedBeforeStart || v->startWhenDecoded;
        v->startWhenDecoded = false;
        return;
    }
    if (v->stream) {
        if (!v->streamPlaying) {
            return;
        }
        // Set whatever the source's state, as the source may not have started or may have run out
        // of chunks.
        v->streamPaused = true;
    }
    MakeCurrent(m_context);
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        alSourcePause(v->source);
    }
}

void OpenALAudioDevice::UnPause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    if (!v->source) {
        v->fallback.SetPaused(false);
        return;
    }
    if (v->awaitingSamples) {
        // Brings back the remembered Play if there was one. A voice that was neither started nor
        // paused stays silent.
        v->startWhenDecoded = v->startWhenDecoded || v->pausedBeforeStart;
        v->pausedBeforeStart = false;
        return;
    }
    // Paused before its first chunk came, a stream starts in the next Update.
    if (v->stream) {
        v->streamPaused = false;
    }
    MakeCurrent(m_context);
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // Checked because alSourcePlay would restart a playing source from its beginning and start a
    // stopped one.
    if (state == AL_PAUSED) {
        alSourcePlay(v->source);
    }
}

bool OpenALAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) {
        return false;
    }
    if (!v->source) {
        return v->fallback.playing();
    }
    if (v->awaitingSamples) {
        // A clip waiting for its samples counts as playing from Play on, so a caller does not take
        // the delay for its end.
        return v->startWhenDecoded;
    }
    if (v->stream) {
        // Also while it waits for a chunk decoded late: it goes on as soon as that is there.
        return v->streamPlaying && !v->streamPaused;
    }
    MakeCurrent(m_context);
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Gives seconds into the clip, whatever the pitch. A stream with nothing queued reports 0.
float OpenALAudioDevice::PlaybackTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) {
        return 0.0f;
    }
    if (!v->source) {
        return static_cast<float>(v->fallback.position());
    }
    MakeCurrent(m_context);
    if (v->stream) {
        if (!v->streamPlaying || v->queued.empty()) {
            return 0.0f;
        }
        // The offset counts from the oldest chunk still queued.
        ALint offset = 0;
        alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
        std::uint64_t frame = v->queued.front().startFrame + static_cast<std::uint64_t>(std::max(offset, 0));
        if (const std::uint64_t length = v->stream->clipFrames(); length > 0) {
            // A chunk of a looping stream can run over the clip's end. With 450000 frames at 48000
            // Hz, a chunk starting at 444000 and an offset of 9000 give 453000, which wraps to
            // 3000, or 0.0625 seconds. While the length is unknown nothing wraps.
            frame %= length;
        }
        return static_cast<float>(static_cast<double>(frame) / v->clip->frequency());
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioDevice::SetMasterGain(float gain) {
    MakeCurrent(m_context);
    // Set on the listener, so it scales every source on top of the source's own gain.
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenALAudioDevice::Update(float realSeconds) {
    MakeCurrent(m_context);
    for (auto& [id, v] : m_voices) {
        // awaitingSamples is set just for a voice with a source and a clip, so neither needs a
        // check here.
        if (v.awaitingSamples && v.clip->decoded()) {
            MakeCurrent(m_context);
            Attach(v);
            if (v.startWhenDecoded) {
                v.startWhenDecoded = false;
                alSourcePlay(v.source);
            } else if (v.pausedBeforeStart) {
                // Paused at its very start: UnPause plays it from there.
                v.pausedBeforeStart = false;
                // Pausing a source that has not started does nothing in OpenAL. Playing it first
                // brings it into the paused state that UnPause looks for.
                alSourcePlay(v.source);
                alSourcePause(v.source);
            }
        }
        if (!v.source) {
            v.fallback.Advance(realSeconds, std::clamp(v.settings.pitch, kMinPitch, kMaxPitch),
                               v.settings.loop);
        }
        // Paused streams are updated as well; stopped ones are skipped.
        if (v.stream && v.streamPlaying) {
            UpdateStream(v);
        }
    }
    ReleaseUnusedBuffers();
}


// Deletes the buffers of clips that nobody holds any more. A voice holds its clip, so a buffer
// attached to a source is not deleted here.
void OpenALAudioDevice::ReleaseUnusedBuffers() {
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            MakeCurrent(m_context);
            if (it->second.buffer) {
                alDeleteBuffers(1, &it->second.buffer);
            }
            // Erasing gives the next entry, so the loop moves on without using the removed one.
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
