#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <atomic>
#include <sndfile.h>

namespace engine {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

/// Longest clip we decode into memory, in samples per channel: 10 minutes at 48 kHz.
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 600;

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data)
    : m_name(std::move(name)), m_frequency(frequency), m_channels(channels), m_data(std::move(data)),
      m_id(NextClipId()) {}

float AudioClip::length() const {
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(samples()) / m_frequency) : 0.0f;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
    if (name.empty()) {
        name = file.generic_string();
    }
    const std::string where = "audio clip '" + name + "': ";
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) {
        Log::Warning(where + "cannot be read (" + sf_strerror(nullptr) + ")");
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        Log::Warning(where + "has no usable sound (" + std::to_string(info.channels) + " channels, " +
                     std::to_string(info.samplerate) + " Hz)");
        return nullptr;
    }
    // Float files hold samples in -1..1; this makes the 16-bit read scale them instead of truncating.
    sf_command(sound.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    // A damaged Ogg file may not know its length; it is then read in chunks up to its end.
    const bool lengthKnown = info.frames > 0 && info.frames <= kMaxFrames;
    const auto channelCount = static_cast<std::size_t>(info.channels);
    std::vector<std::int16_t> interleaved;
    sf_count_t read = 0;
    if (lengthKnown) {
        interleaved.resize(static_cast<std::size_t>(info.frames) * channelCount);
        read = sf_readf_short(sound.get(), interleaved.data(), info.frames);
    } else {
        constexpr sf_count_t kChunk = 16384;
        while (read < kMaxFrames) {
            interleaved.resize(static_cast<std::size_t>(read + kChunk) * channelCount);
            const sf_count_t got =
                sf_readf_short(sound.get(), interleaved.data() + read * info.channels, kChunk);
            if (got <= 0) {
                break;
            }
            read += got;
        }
    }
    if (read < 1) {
        Log::Warning(where + "is damaged: no samples could be decoded");
        return nullptr;
    }
    if (!lengthKnown || read < info.frames) {
        Log::Warning(
            where + "is damaged: " + std::to_string(read) +
            (lengthKnown ? " of " + std::to_string(info.frames) : std::string(" of an unknown number of")) +
            " samples decoded; playing what was read");
    }
    interleaved.resize(static_cast<std::size_t>(read) * channelCount);

    int channels = info.channels;
    if (channels > 2) {
        std::vector<std::int16_t> mono(static_cast<std::size_t>(read));
        for (std::size_t i = 0; i < mono.size(); ++i) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            }
            mono[i] = static_cast<std::int16_t>(sum / channels);
        }
        interleaved = std::move(mono);
        channels = 1;
    }
    return std::make_shared<const AudioClip>(std::move(name), info.samplerate, channels,
                                             std::move(interleaved));
}

} // namespace engine
