/*
 * Wraps one libsndfile handle and hands out its audio as interleaved 16-bit samples. Opening
 * checks the header and fixes the rate, channel count and length; reading then passes mono and
 * stereo straight through, while wider files go by way of a scratch buffer and are averaged to
 * mono. One object owns the handle at a time: a move takes it away, and a closed or moved-from
 * object reads nothing.
 */
#include "engine/audio/SoundFile.h"

#include "engine/core/Log.h"

#include <sndfile.h>
#include <utility>

namespace engine {

namespace {

/// Longer than this the header's count is not believed, in samples per channel: 10 minutes at 48 kHz.
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 600;

} // namespace

std::optional<SoundFile> SoundFile::Open(const std::filesystem::path& path, const std::string& where) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for the
        // error of the last open.
        Log::Warning(where + "cannot be read (" + sf_strerror(nullptr) + ")");
        return std::nullopt;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        Log::Warning(where + "has no usable sound (" + std::to_string(info.channels) + " channels, " +
                     std::to_string(info.samplerate) + " Hz)");
        return std::nullopt;
    }
    // Float files hold samples in -1..1; this makes the 16-bit read scale them instead of truncating.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    SoundFile sound;
    sound.m_file = file;
    sound.m_frequency = info.samplerate;
    sound.m_fileChannels = info.channels;
    sound.m_channels = info.channels > 2 ? 1 : info.channels;
    // A count of 28,800,000 is still kept; a zero, negative or larger one becomes 0, meaning
    // unknown.
    sound.m_frames = info.frames > 0 && info.frames <= kMaxFrames ? static_cast<std::uint64_t>(info.frames) : 0;
    return sound;
}

SoundFile::~SoundFile() {
    Close();
}

SoundFile::SoundFile(SoundFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)), m_frequency(other.m_frequency),
      m_channels(other.m_channels), m_fileChannels(other.m_fileChannels), m_frames(other.m_frames),
      m_mixBuffer(std::move(other.m_mixBuffer)) {}

SoundFile& SoundFile::operator=(SoundFile&& other) noexcept {
    if (this != &other) {
        // The handle held so far must be closed before it is overwritten, or it would leak.
        Close();
        m_file = std::exchange(other.m_file, nullptr);
        m_frequency = other.m_frequency;
        m_channels = other.m_channels;
        m_fileChannels = other.m_fileChannels;
        m_frames = other.m_frames;
        m_mixBuffer = std::move(other.m_mixBuffer);
    }
    return *this;
}

void SoundFile::Close() {
    if (m_file) {
        sf_close(m_file);
        m_file = nullptr;
    }
}

std::size_t SoundFile::Read(std::int16_t* out, std::size_t frames) {
    if (!m_file || frames == 0) {
        return 0;
    }
    if (m_fileChannels <= 2) {
        const sf_count_t got = sf_readf_short(m_file, out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    const auto fileChannels = static_cast<std::size_t>(m_fileChannels);
    m_mixBuffer.resize(frames * fileChannels);
    const sf_count_t got = sf_readf_short(m_file, m_mixBuffer.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
        return 0;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
        // Summing in int avoids 16-bit overflow: six channels at 30000 add up to 180000, and the
        // average is 30000 again.
        int sum = 0;
        for (std::size_t c = 0; c < fileChannels; ++c) {
            sum += m_mixBuffer[i * fileChannels + c];
        }
        out[i] = static_cast<std::int16_t>(sum / m_fileChannels);
    }
    return static_cast<std::size_t>(got);
}

bool SoundFile::Rewind() {
    // sf_seek gives the new position, or -1 on failure, so only 0 counts as rewound.
    return m_file && sf_seek(m_file, 0, SEEK_SET) == 0;
}

} // namespace engine
