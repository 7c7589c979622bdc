#pragma once

#include "engine/core/FieldTraits.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SoundFile;

/// A sound: either decoded whole into memory (16-bit samples, interleaved when there are two channels), or,
/// for a long one, only its file and header, its samples decoded a few chunks ahead while it plays
/// (`AudioStream`).
class AudioClip {
public:
    /// Builds a clip from samples; `channels` is 1 or 2.
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Decodes an .ogg, .wav or .flac file; null, with a log line, when it cannot. More than two channels
    /// are mixed down to one.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file, std::string name = {});
    /// Reads the file's header now and decodes its samples on another thread, so loading a scene goes on
    /// meanwhile. Null, with a log line, when the file cannot be opened or holds no usable sound; a file
    /// damaged further in gives the samples that could be read (none at worst), with a log line. Whatever
    /// reads the samples (`samples`, `length`, `data`) waits for the decoding.
    static std::shared_ptr<const AudioClip> LoadInBackground(const std::filesystem::path& file,
                                                             std::string name = {});
    /// Reads the header only; the samples are decoded while the clip plays, a few chunks ahead (`AudioStream`).
    /// Null, with a log line, when the file cannot be opened or holds no usable sound.
    static std::shared_ptr<const AudioClip> OpenStreamed(const std::filesystem::path& file,
                                                         std::string name = {});
    /// What a scene's sound gets: streamed when its whole decode would take more than `kStreamAboveBytes`
    /// or the header does not know its length (the music), otherwise `LoadInBackground` (the effects).
    static std::shared_ptr<const AudioClip> LoadOrStream(const std::filesystem::path& file, std::string name = {});
    /// 256 KiB: 6 s of 22 kHz mono. Every effect is well under it and every music loop well over; a streamed
    /// 22 kHz mono clip holds about 110 KiB while it plays (its decoded and queued chunks).
    static constexpr std::uint64_t kStreamAboveBytes = 256 * 1024;

    /// Whether the samples can be read without waiting (always, for a streamed clip: it holds none).
    bool decoded() const;
    /// Decoded while it plays; `data` is then empty and `samples` is what the header says.
    bool streamed() const { return m_streamed; }
    /// The file a streamed clip is read from; empty for the others.
    const std::filesystem::path& file() const { return m_file; }

    /// The asset path it was loaded from, or the name it was built with.
    const std::string& name() const { return m_name; }
    /// Samples per second per channel, in Hz.
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    /// Samples per channel; for a streamed clip what its header says (0 when it does not know).
    std::size_t samples() const;
    /// Seconds at pitch 1.
    float length() const;
    const std::vector<std::int16_t>& data() const;
    /// Unique among every clip of the process, so devices can keep per-clip buffers without holding the clip.
    std::uint64_t id() const { return m_id; }

private:
    friend class AudioStream;

    AudioClip(std::string name, int frequency, int channels);
    static std::shared_ptr<const AudioClip> DecodeInBackground(std::string name, SoundFile sound);
    static std::shared_ptr<const AudioClip> Streamed(std::string name, const std::filesystem::path& file,
                                                     const SoundFile& sound);
    /// True the first time only: a damaged streamed file is reported once, however often it plays.
    bool TakeStreamWarning() const;

    std::string m_name;
    int m_frequency;
    int m_channels;
    std::vector<std::int16_t> m_data;
    std::uint64_t m_id;
    /// Done once the decoder has filled `m_data`; invalid for a clip decoded before it was made. A clip
    /// dropped while it decodes waits for the decoder before its samples go.
    std::shared_future<void> m_decoding;
    std::filesystem::path m_file;
    bool m_streamed = false;
    std::size_t m_frames = 0;
    mutable std::atomic<bool> m_streamWarned{false};
};

/// An audio clip as scene data names it: its asset path, e.g. "sounds/tyre_ground.ogg". The AudioSystem
/// decodes each path once. A clip made in code may be carried instead; it then takes precedence.
struct AudioClipRef {
    std::string assetPath;
    std::shared_ptr<const AudioClip> clip;

    AudioClipRef() = default;
    AudioClipRef(std::string path) : assetPath(std::move(path)) {}
    AudioClipRef(const char* path) : assetPath(path) {}
    AudioClipRef(std::shared_ptr<const AudioClip> decoded) : clip(std::move(decoded)) {
        if (clip) {
            assetPath = clip->name();
        }
    }

    bool empty() const { return !clip && assetPath.empty(); }
    friend bool operator==(const AudioClipRef& a, const AudioClipRef& b) {
        return a.assetPath == b.assetPath && a.clip == b.clip;
    }
};

/// Scene data writes a clip as its asset path, or null for none.
template <> struct FieldTraits<AudioClipRef> {
    static bool Read(AudioClipRef& out, const DataNode& node, LoadContext& ctx) {
        out = AudioClipRef();
        if (node.IsNull()) {
            return true;
        }
        auto path = node.String();
        if (!path) {
            ctx.Error("expected the asset path of an audio clip, found " + node.Dump());
            return false;
        }
        out.assetPath = *path;
        return true;
    }
    static void Copy(AudioClipRef& dst, const AudioClipRef& src, const CopyMap&) { dst = src; }
};

} // namespace engine
