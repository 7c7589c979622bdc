#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sf_private_tag;

namespace engine {

/// An opened .ogg, .wav or .flac file read as 16-bit samples, one or two channels: more than two are mixed
/// down to one as they are read.
class SoundFile {
public:
    /// Null, with a log line starting with `where`, when the file cannot be read or holds no usable sound.
    static std::optional<SoundFile> Open(const std::filesystem::path& path, const std::string& where);
    ~SoundFile();
    SoundFile(SoundFile&& other) noexcept;
    SoundFile& operator=(SoundFile&& other) noexcept;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    /// Samples per second per channel, in Hz.
    int frequency() const { return m_frequency; }
    /// 1 or 2: what the samples read have.
    int channels() const { return m_channels; }
    /// Samples per channel by the header; 0 when the header does not know (a damaged Ogg file).
    std::uint64_t frames() const { return m_frames; }

    /// Reads up to `frames` samples per channel into `out` (room for `frames * channels()`); fewer only at
    /// the end of what can be decoded.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    /// Back to the first sample; false when the file cannot seek.
    bool Rewind();
    void Close();

private:
    SoundFile() = default;

    sf_private_tag* m_file = nullptr;
    int m_frequency = 0;
    int m_channels = 0;
    int m_fileChannels = 0;
    std::uint64_t m_frames = 0;
    /// The samples as stored, before mixing more than two channels down.
    std::vector<std::int16_t> m_mixBuffer;
};

} // namespace engine
