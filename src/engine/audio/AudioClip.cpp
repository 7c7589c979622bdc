#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <optional>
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

AudioClip::AudioClip(std::string name, int frequency, int channels)
    : m_name(std::move(name)), m_frequency(frequency), m_channels(channels), m_id(NextClipId()) {}

AudioClip::~AudioClip() {
    if (m_decoding.valid()) {
        m_decoding.wait();
    }
}

bool AudioClip::decoded() const {
    return !m_decoding.valid() || m_decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::vector<std::int16_t>& AudioClip::data() const {
    if (m_decoding.valid()) {
        m_decoding.wait();
    }
    return m_data;
}

float AudioClip::length() const {
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(samples()) / m_frequency) : 0.0f;
}

namespace {

/// An opened sound file and what its header says.
struct OpenedSound {
    std::unique_ptr<SNDFILE, SndFileCloser> file;
    SF_INFO info{};
    /// 1 or 2: what the decoded samples will have.
    int channels = 0;
};

/// Null, with a log line, when the file cannot be read or holds no usable sound.
std::optional<OpenedSound> OpenSound(const std::filesystem::path& path, const std::string& where) {
    OpenedSound sound;
    sound.file.reset(sf_open(path.c_str(), SFM_READ, &sound.info));
    if (!sound.file) {
        Log::Warning(where + "cannot be read (" + sf_strerror(nullptr) + ")");
        return std::nullopt;
    }
    if (sound.info.channels < 1 || sound.info.samplerate < 1) {
        Log::Warning(where + "has no usable sound (" + std::to_string(sound.info.channels) + " channels, " +
                     std::to_string(sound.info.samplerate) + " Hz)");
        return std::nullopt;
    }
    // Float files hold samples in -1..1; this makes the 16-bit read scale them instead of truncating.
    sf_command(sound.file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    sound.channels = sound.info.channels > 2 ? 1 : sound.info.channels;
    return sound;
}

/// Every sample that can be read, mixed to one channel when the file has more than two; empty, with a log
/// line, when none can.
std::vector<std::int16_t> Decode(OpenedSound& sound, const std::string& where) {
    const SF_INFO& info = sound.info;
    // A damaged Ogg file may not know its length; it is then read in chunks up to its end.
    const bool lengthKnown = info.frames > 0 && info.frames <= kMaxFrames;
    const auto channelCount = static_cast<std::size_t>(info.channels);
    std::vector<std::int16_t> interleaved;
    sf_count_t read = 0;
    if (lengthKnown) {
        interleaved.resize(static_cast<std::size_t>(info.frames) * channelCount);
        read = sf_readf_short(sound.file.get(), interleaved.data(), info.frames);
    } else {
        constexpr sf_count_t kChunk = 16384;
        while (read < kMaxFrames) {
            interleaved.resize(static_cast<std::size_t>(read + kChunk) * channelCount);
            const sf_count_t got =
                sf_readf_short(sound.file.get(), interleaved.data() + read * info.channels, kChunk);
            if (got <= 0) {
                break;
            }
            read += got;
        }
    }
    sound.file.reset();
    if (read < 1) {
        Log::Warning(where + "is damaged: no samples could be decoded");
        return {};
    }
    if (!lengthKnown || read < info.frames) {
        Log::Warning(
            where + "is damaged: " + std::to_string(read) +
            (lengthKnown ? " of " + std::to_string(info.frames) : std::string(" of an unknown number of")) +
            " samples decoded; playing what was read");
    }
    interleaved.resize(static_cast<std::size_t>(read) * channelCount);
    if (info.channels <= 2) {
        return interleaved;
    }
    std::vector<std::int16_t> mono(static_cast<std::size_t>(read));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        int sum = 0;
        for (int c = 0; c < info.channels; ++c) {
            sum += interleaved[i * channelCount + static_cast<std::size_t>(c)];
        }
        mono[i] = static_cast<std::int16_t>(sum / info.channels);
    }
    return mono;
}

std::string Where(const std::string& name) {
    return "audio clip '" + name + "': ";
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
    if (name.empty()) {
        name = file.generic_string();
    }
    const std::string where = Where(name);
    std::optional<OpenedSound> sound = OpenSound(file, where);
    if (!sound) {
        return nullptr;
    }
    std::vector<std::int16_t> samples = Decode(*sound, where);
    if (samples.empty()) {
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), sound->info.samplerate, sound->channels,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadInBackground(const std::filesystem::path& file,
                                                             std::string name) {
    if (name.empty()) {
        name = file.generic_string();
    }
    std::optional<OpenedSound> sound = OpenSound(file, Where(name));
    if (!sound) {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(name, sound->info.samplerate, sound->channels));
    // The decoder fills the clip it belongs to; the clip's destructor waits for it, so the pointer
    // outlives the work.
    AudioClip* target = clip.get();
    clip->m_decoding = std::async(std::launch::async, [target, opened = std::move(*sound), where = Where(name)]() mutable {
                           target->m_data = Decode(opened, where);
                       }).share();
    return clip;
}

} // namespace engine
