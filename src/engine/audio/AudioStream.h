#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

/// The samples of a streamed clip, decoded a few short chunks ahead on a thread of its own, so that a voice
/// playing the music holds about a hundred KiB instead of the whole decode. A looping stream runs on from
/// the clip's last sample into its first inside one chunk, so chunks played back to back have no gap
/// however short the clip. A file damaged further in plays what could be read (nothing at worst), with one
/// log line per clip. Dropping the stream stops its thread, waiting for a chunk being decoded.
class AudioStream {
public:
    struct Chunk {
        /// Interleaved like the clip's samples: `frames * channels`.
        std::vector<std::int16_t> samples;
        std::size_t frames = 0;
        /// Samples per channel into the clip of its first sample.
        std::uint64_t startFrame = 0;
    };

    /// A quarter second per chunk: each decode is short, and a few cover a slow frame.
    static constexpr double kChunkSeconds = 0.25;
    /// Chunks the thread keeps decoded ahead of what the device has taken.
    static constexpr std::size_t kDecodedAhead = 2;
    /// Chunks a device keeps queued on a voice: 1.5 s played on through a stalled frame.
    static constexpr std::size_t kQueuedOnVoice = 6;

    /// What the decoding thread is called where the system names threads.
    static constexpr const char* kThreadName = "audio stream";

    /// Starts decoding from the clip's start at once.
    AudioStream(std::shared_ptr<const AudioClip> clip, bool loop);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const AudioClip& clip() const { return *m_clip; }
    /// Read where the decoding reaches the clip's end: on into its start, or stop there. Turned on after a
    /// stream has stopped at the end, it goes on into the start.
    void SetLooping(bool loop);
    /// From the clip's start again; chunks decoded meanwhile are dropped.
    void Restart();
    /// The next chunk when one is decoded; never waits.
    std::optional<Chunk> Pop();
    /// Waits until a chunk is decoded or none will come, up to `limit`; true when one is there.
    bool WaitForChunk(std::chrono::milliseconds limit) const;
    /// Gives back the samples of a popped chunk, to be filled again.
    void Recycle(std::vector<std::int16_t> samples);
    /// Every chunk until the clip's end (not looping), or the file's damage, has been popped.
    bool finished() const;
    /// Samples per channel of the clip: what the header says until the decoding has found its end.
    std::uint64_t clipFrames() const;
    std::size_t chunkFrames() const { return m_chunkFrames; }
    /// Bytes of samples held here, decoded ahead or kept for reuse.
    std::size_t heldBytes() const;

private:
    void Run();
    /// Fills one chunk from `position` on; false once no more samples will come.
    bool Decode(std::vector<std::int16_t>& samples, std::size_t& frames);
    /// Back to the clip's first sample, opening the file the first time; false when it cannot.
    bool Rewind();
    /// Reports, once per clip, a file whose samples end before its header says or that holds none.
    void ReportEnd(std::uint64_t frames);

    std::shared_ptr<const AudioClip> m_clip;
    std::size_t m_chunkFrames;
    std::atomic<bool> m_loop;
    std::atomic<std::uint64_t> m_foundFrames{0};

    // Only the thread touches these.
    std::optional<SoundFile> m_file;
    std::uint64_t m_position = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    mutable std::condition_variable m_decoded;
    std::deque<Chunk> m_ready;
    std::vector<std::vector<std::int16_t>> m_spare;
    /// Counts restarts: a chunk decoded across one is dropped.
    std::uint64_t m_generation = 0;
    bool m_rewind = true;
    /// The decoding reached the clip's end without looping (the file stays open for a loop turned on).
    bool m_atEnd = false;
    /// No more samples can come: nothing decodes, the file went or cannot seek.
    bool m_failed = false;
    bool m_popped = false;
    bool m_stop = false;
    std::thread m_thread;
};

/// Bytes a voice playing `stream` holds: what the stream keeps plus the chunks still queued on the voice
/// (each with a `frames` count).
template <class Queued>
std::size_t VoiceStreamBytes(const AudioStream& stream, const Queued& queued) {
    std::size_t bytes = stream.heldBytes();
    for (const auto& chunk : queued) {
        bytes += chunk.frames * static_cast<std::size_t>(stream.clip().channels()) * sizeof(std::int16_t);
    }
    return bytes;
}

} // namespace engine
