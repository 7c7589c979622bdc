/*
 * Passes a component's settings and playback calls on to one voice of the AudioSystem's device.
 * OnEnable registers the source, resolves its clip, hands it to the voice and only then may play.
 * A set m_system marks the source as registered: while it is null, Stop, Pause and UnPause do
 * nothing and Play at most warns.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::m_clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

std::string AudioSource::Where() const {
    return "AudioSource on '" + gameObject().Path() + "'";
}

void AudioSource::Awake() {
    // Values outside their range are clamped when heard; scene data that holds them is worth a word.
    auto check = [this](bool ok, const char* field, float value, const char* range) {
        // NaN fails these comparisons too, so it is also reported.
        if (!ok) {
            Log::Warning(Where() + ": " + field + " " + std::to_string(value) + " is outside " + range +
                         "; it is clamped");
        }
    };
    check(volume >= 0.0f && volume <= 1.0f, "volume", volume, "0..1");
    check(pitch >= AudioDevice::kMinPitch && pitch <= AudioDevice::kMaxPitch, "pitch", pitch, "0.01..8");
    check(spatialBlend >= 0.0f && spatialBlend <= 1.0f, "spatialBlend", spatialBlend, "0..1");
    check(maxDistance >= minDistance && minDistance >= 0.0f, "maxDistance", maxDistance, "minDistance..");
}

void AudioSource::OnEnable() {
    AudioSystem* system = engine().GetSubsystem<AudioSystem>();
    if (!system) {
        Log::Warning(Where() + ": the engine has no AudioSystem; the source stays silent");
        return;
    }
    // Must come before Load, which uses m_system without testing it.
    system->Add(*this);
    Load();
    // Testing m_loaded keeps a source without a clip from warning each time it is enabled.
    if (playOnAwake && m_loaded) {
        Play();
    }
}

void AudioSource::OnDisable() {
    if (m_system) {
        m_system->Remove(*this);
    }
}

void AudioSource::OnDestroy() {
    if (m_system) {
        m_system->Remove(*this);
    }
}

// Needs a registered source. A clip that did not resolve is passed on as null, which leaves the
// voice with nothing to play.
void AudioSource::Load() {
    m_loaded = m_system->Resolve(m_clip);
    m_system->device().SetClip(m_voice, m_loaded);
}

void AudioSource::SetClip(AudioClipRef clip) {
    m_clip = std::move(clip);
    // A new clip deserves its own warning if it fails to load.
    m_warnedNoClip = false;
    if (m_system) {
        Load();
    } else {
        // Forgets the old clip; OnEnable resolves the new one later.
        m_loaded = nullptr;
    }
}

void AudioSource::Play() {
    if (!m_system) {
        // Warned once, since game code may call Play every frame.
        if (!m_warnedInactive) {
            Log::Warning(Where() + ": cannot play while disabled or inactive");
            m_warnedInactive = true;
        }
        return;
    }
    if (!m_loaded) {
        if (!m_warnedNoClip) {
            Log::Warning(Where() + ": nothing to play" +
                         (m_clip.empty() ? std::string(", no clip is set")
                                         : ", clip '" + m_clip.assetPath + "' did not load"));
            m_warnedNoClip = true;
        }
        return;
    }
    AudioDevice& device = m_system->device();
    // Applied before playing, so the sound starts with the present volume, pitch and direction
    // rather than those the voice had before.
    device.Apply(m_voice, m_system->SettingsFor(*this));
    device.Play(m_voice);
}

void AudioSource::Stop() {
    if (m_system) {
        m_system->device().Stop(m_voice);
    }
}

void AudioSource::Pause() {
    if (m_system) {
        m_system->device().Pause(m_voice);
    }
}

void AudioSource::UnPause() {
    if (m_system) {
        m_system->device().UnPause(m_voice);
    }
}

bool AudioSource::isPlaying() const {
    return m_system && m_system->device().IsPlaying(m_voice);
}

float AudioSource::time() const {
    return m_system ? m_system->device().PlaybackTime(m_voice) : 0.0f;
}

} // namespace engine
