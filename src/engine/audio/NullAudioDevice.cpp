#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

namespace engine {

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
    m_voices.erase(voice);
}

void NullAudioDevice::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = Find(voice)) {
        v->clock.Stop();
        v->clip = std::move(clip);
    }
}

void NullAudioDevice::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) {
        v->settings = settings;
    }
}

void NullAudioDevice::Play(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->clip) {
        v->clock.Play(static_cast<double>(v->clip->samples()) / v->clip->frequency());
    }
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->clock.Stop();
    }
}

void NullAudioDevice::Pause(VoiceId voice) {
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

void NullAudioDevice::Update(float realSeconds) {
    for (auto& [id, v] : m_voices) {
        v.clock.Advance(realSeconds, std::clamp(v.settings.pitch, kMinPitch, kMaxPitch), v.settings.loop);
    }
}

const VoiceSettings* NullAudioDevice::SettingsOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? &v->settings : nullptr;
}

} // namespace engine
