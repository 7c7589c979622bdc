#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace audio_test {

/// Writes 16-bit PCM samples (interleaved) as a WAV file.
void WriteWav(const std::filesystem::path& file, int frequency, int channels,
              const std::vector<std::int16_t>& samples);

/// A clip of a sine tone, in memory.
std::shared_ptr<const engine::AudioClip> Tone(float seconds, int frequency = 8000, float hz = 440.0f);

} // namespace audio_test
