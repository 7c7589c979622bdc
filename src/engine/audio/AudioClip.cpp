/*
 * Makes clips in three ways: decoded whole before returning, decoded by a std::async task, or
 * streamed, where just the header's numbers are kept. The public factories open the file through
 * OpenNamed, which also settles the clip's name; the two decoding ways then run Decode. The shared
 * future m_decoding ties the background task to its readers: data(), and through it samples() and
 * length(), wait on it before touching m_data, and the destructor waits before m_data goes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace engine {

namespace {

std::uint64_t NextClipId() {
    // Atomic, so clips made on different threads still get different ids; counting starts at 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

/// Longest clip we decode into memory, in samples per channel: 10 minutes at 48 kHz.
constexpr std::size_t kMaxFrames = std::size_t(48000) * 600;

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data)
    : m_name(std::move(name)), m_frequency(frequency), m_channels(channels), m_data(std::move(data)),
      m_id(NextClipId()) {}

AudioClip::AudioClip(std::string name, int frequency, int channels)
    : m_name(std::move(name)), m_frequency(frequency), m_channels(channels), m_id(NextClipId()) {}

AudioClip::~AudioClip() {
    // Waiting on an invalid future is undefined behaviour, and clips that were not decoded in the
    // background have one, hence the test.
    if (m_decoding.valid()) {
        m_decoding.wait();
    }
}

bool AudioClip::decoded() const {
    // A wait of zero seconds only polls, so this never blocks, unlike data().
    return !m_decoding.valid() || m_decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::size_t AudioClip::samples() const {
    // A streamed clip leaves m_data empty, so the count must come from the header.
    if (m_streamed) {
        return m_frames;
    }
    // Values are interleaved: 88200 of them in two channels are 44100 samples per channel.
    return m_channels > 0 ? data().size() / static_cast<std::size_t>(m_channels) : 0;
}

const std::vector<std::int16_t>& AudioClip::data() const {
    if (m_decoding.valid()) {
        m_decoding.wait();
    }
    return m_data;
}

float AudioClip::length() const {
    // Divided in double, because a float cannot hold each sample count above 16777216 exactly.
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(samples()) / m_frequency) : 0.0f;
}

namespace {

/// Every sample that can be read; empty, with a log line, when none can.
std::vector<std::int16_t> Decode(SoundFile& sound, const std::string& where) {
    // A damaged Ogg file may not know its length; it is then read in chunks up to its end.
    const std::uint64_t known = sound.frames();
    const auto channelCount = static_cast<std::size_t>(sound.channels());
    std::vector<std::int16_t> samples;
    std::size_t read = 0;
    if (known > 0) {
        samples.resize(static_cast<std::size_t>(known) * channelCount);
        read = sound.Read(samples.data(), static_cast<std::size_t>(known));
    } else {
        constexpr std::size_t kChunk = 16384;
        while (read < kMaxFrames) {
            samples.resize((read + kChunk) * channelCount);
            // Read counts samples per channel but the buffer counts single values: after 16384
            // stereo samples the next chunk starts at index 32768.
            const std::size_t got = sound.Read(samples.data() + read * channelCount, kChunk);
            if (got == 0) {
                break;
            }
            read += got;
        }
    }
    sound.Close();
    if (read < 1) {
        Log::Warning(where + "is damaged: no samples could be decoded");
        return {};
    }
    if (known == 0 || read < known) {
        Log::Warning(where + "is damaged: " + std::to_string(read) +
                     (known > 0 ? " of " + std::to_string(known) : std::string(" of an unknown number of")) +
                     " samples decoded; playing what was read");
    }
    // Cuts off the tail that was sized but never filled; its zeros would otherwise play as silence
    // and lengthen the clip.
    samples.resize(read * channelCount);
    return samples;
}

std::string Where(const std::string& name) {
    return "audio clip '" + name + "': ";
}

/// Opens `file`, naming the clip after it when `name` is empty; null (logged) when it cannot be read.
std::optional<SoundFile> OpenNamed(const std::filesystem::path& file, std::string& name) {
    // Written back through the reference, so the caller builds the clip with the same name the log
    // uses.
    if (name.empty()) {
        name = file.generic_string();
    }
    return SoundFile::Open(file, Where(name));
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
    std::optional<SoundFile> sound = OpenNamed(file, name);
    if (!sound) {
        return nullptr;
    }
    std::vector<std::int16_t> samples = Decode(*sound, Where(name));
    if (samples.empty()) {
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), sound->frequency(), sound->channels(),
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadInBackground(const std::filesystem::path& file,
                                                             std::string name) {
    std::optional<SoundFile> sound = OpenNamed(file, name);
    if (!sound) {
        return nullptr;
    }
    return DecodeInBackground(std::move(name), std::move(*sound));
}

std::shared_ptr<const AudioClip> AudioClip::DecodeInBackground(std::string name, SoundFile sound) {
    // The constructor is private, so make_shared cannot call it. The clip stays non-const here
    // because its future and samples are still to be written.
    std::shared_ptr<AudioClip> clip(new AudioClip(name, sound.frequency(), sound.channels()));
    // The decoder fills the clip it belongs to; the clip's destructor waits for it, so the pointer
    // outlives the work.
    AudioClip* target = clip.get();
    // The async policy matters: a deferred task would run only at the first wait, and decoded()
    // would never see it ready. The opened file moves into the task, which then owns it.
    clip->m_decoding = std::async(std::launch::async, [target, opened = std::move(sound),
                                                       where = Where(name)]() mutable {
                           target->m_data = Decode(opened, where);
                       }).share();
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::OpenStreamed(const std::filesystem::path& file, std::string name) {
    std::optional<SoundFile> sound = OpenNamed(file, name);
    if (!sound) {
        return nullptr;
    }
    return Streamed(std::move(name), file, *sound);
}

std::shared_ptr<const AudioClip> AudioClip::Streamed(std::string name, const std::filesystem::path& file,
                                                     const SoundFile& sound) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sound.frequency(), sound.channels()));
    clip->m_file = file;
    clip->m_streamed = true;
    clip->m_frames = static_cast<std::size_t>(sound.frames());
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadOrStream(const std::filesystem::path& file, std::string name) {
    std::optional<SoundFile> sound = OpenNamed(file, name);
    if (!sound) {
        return nullptr;
    }
    // Two bytes per 16-bit value: 3 s of 22050 Hz mono is 132300 bytes and is decoded, 3 s of
    // 44100 Hz stereo is 529200 and is streamed.
    const std::uint64_t bytes = sound->frames() * static_cast<std::uint64_t>(sound->channels()) * 2;
    // An unknown length makes bytes 0, which would pass for a tiny clip, so it is tested by
    // itself.
    if (sound->frames() == 0 || bytes > kStreamAboveBytes) {
        return Streamed(std::move(name), file, *sound);
    }
    return DecodeInBackground(std::move(name), std::move(*sound));
}

bool AudioClip::TakeStreamWarning() const {
    // Reads the old flag and sets it in one step, so two threads cannot both be told to warn.
    return !m_streamWarned.exchange(true);
}

} // namespace engine
