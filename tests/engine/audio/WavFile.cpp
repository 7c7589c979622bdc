/*
 * Makes audio for tests: a 16-bit PCM WAV file written field by field, or a mono sine clip built
 * in memory without a file.
 */
#include "WavFile.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace audio_test {

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    // Shifts put the low byte first, as WAV requires, whatever the byte order of the host.
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                           char((v >> 24) & 0xff)};
    out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(bytes, 2);
}

} // namespace

void WriteWav(const std::filesystem::path& file, int frequency, int channels,
              const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes and the data. 100 samples
    // give 200 data bytes and a size of 236.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : samples) {
        Put16(out, static_cast<std::uint16_t>(s));
    }
}

std::shared_ptr<const engine::AudioClip> Tone(float seconds, int frequency, float hz) {
    // Rounded, not cut: 0.35 has no exact float, yet must give 2800 samples at 8000 Hz.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * frequency)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            8000.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / frequency));
    }
    return std::make_shared<const engine::AudioClip>("tone", frequency, 1, std::move(samples));
}

} // namespace audio_test
