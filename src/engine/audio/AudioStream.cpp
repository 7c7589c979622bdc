/*
 * Decodes a clip on one worker thread and hands the samples over in chunks through a small queue.
 * Run fills m_ready while it has room, Pop takes from its front, and Recycle returns the sample
 * vectors so that later chunks reuse their memory. m_mutex guards the queue and the state flags;
 * the open file and the read position belong to the thread and are used without the lock. Restart
 * cannot interrupt a decode in progress, so it raises m_generation and Run discards the chunk that
 * was begun before it.
 */
#include "engine/audio/AudioStream.h"

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>
#ifdef __linux__
#include <pthread.h>
#endif

namespace engine {

namespace {

std::string Where(const AudioClip& clip) {
    return "audio clip '" + clip.name() + "': ";
}

} // namespace

// At 44100 Hz a chunk is 11025 frames; the floor of 256 matters below about 1 kHz. m_clip is
// declared before m_chunkFrames, so it is already set when its frequency is read.
AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, bool loop)
    : m_clip(std::move(clip)),
      m_chunkFrames(std::max<std::size_t>(
          256, static_cast<std::size_t>(std::lround(m_clip->frequency() * kChunkSeconds)))),
      m_loop(loop) {
    // m_rewind starts true, so the thread's first round opens the file through Rewind.
    m_thread = std::thread([this] { Run(); });
#ifdef __linux__
    // Named so that a leftover decoder shows in a thread list.
    pthread_setname_np(m_thread.native_handle(), kThreadName);
#endif
}

AudioStream::~AudioStream() {
    {
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void AudioStream::SetLooping(bool loop) {
    // Turning looping off needs no wake: Decode reads m_loop when it next reaches the end. Turning
    // it on stores the flag before clearing m_atEnd, so Run either sees the loop itself or has its
    // end flag cleared here.
    if (m_loop.exchange(loop) == loop || !loop) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_atEnd = false;
    }
    m_wake.notify_all();
}

void AudioStream::Restart() {
    {
        std::lock_guard lock(m_mutex);
        // Nothing taken since the start: what is decoded still starts at the clip's first sample.
        if (!m_popped) {
            return;
        }
        // A chunk being decoded right now carries the old number and is dropped when Run takes the
        // lock again.
        ++m_generation;
        for (Chunk& chunk : m_ready) {
            m_spare.push_back(std::move(chunk.samples));
        }
        m_ready.clear();
        m_rewind = true;
        m_atEnd = false;
        m_failed = false;
        m_popped = false;
    }
    m_wake.notify_all();
}

std::optional<AudioStream::Chunk> AudioStream::Pop() {
    std::optional<Chunk> chunk;
    {
        std::lock_guard lock(m_mutex);
        if (m_ready.empty()) {
            return std::nullopt;
        }
        chunk = std::move(m_ready.front());
        m_ready.pop_front();
        m_popped = true;
    }
    // The freed place in the queue may be what the thread is waiting for.
    m_wake.notify_all();
    return chunk;
}

bool AudioStream::WaitForChunk(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    m_decoded.wait_for(lock, limit, [this] { return !m_ready.empty() || m_atEnd || m_failed; });
    return !m_ready.empty();
}

void AudioStream::Recycle(std::vector<std::int16_t> samples) {
    std::lock_guard lock(m_mutex);
    // Beyond three spares the vector is freed instead of kept.
    if (m_spare.size() < kDecodedAhead + 1) {
        m_spare.push_back(std::move(samples));
    }
}

bool AudioStream::finished() const {
    std::lock_guard lock(m_mutex);
    // The end is flagged while the last chunks may still wait in the queue, so both conditions are
    // needed.
    return (m_atEnd || m_failed) && m_ready.empty();
}

std::uint64_t AudioStream::clipFrames() const {
    const std::uint64_t found = m_foundFrames.load();
    return found > 0 ? found : m_clip->samples();
}

std::size_t AudioStream::heldBytes() const {
    std::lock_guard lock(m_mutex);
    std::size_t bytes = 0;
    for (const Chunk& chunk : m_ready) {
        // Capacity, not size, since a reused vector keeps its full allocation. The vector the
        // thread is filling at the moment is not counted.
        bytes += chunk.samples.capacity() * sizeof(std::int16_t);
    }
    for (const auto& spare : m_spare) {
        bytes += spare.capacity() * sizeof(std::int16_t);
    }
    return bytes;
}

void AudioStream::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        // A rewind is served even when the queue is full or the end was reached; plain decoding
        // needs a free place and more samples to come.
        m_wake.wait(lock, [this] {
            return m_stop || m_rewind || (!m_atEnd && !m_failed && m_ready.size() < kDecodedAhead);
        });
        if (m_stop) {
            return;
        }
        const std::uint64_t generation = m_generation;
        const bool rewind = std::exchange(m_rewind, false);
        std::vector<std::int16_t> samples;
        if (!m_spare.empty()) {
            samples = std::move(m_spare.back());
            m_spare.pop_back();
        }
        // Decoding runs unlocked, so Pop and Restart do not wait for it.
        lock.unlock();

        bool more = !rewind || Rewind();
        Chunk chunk;
        chunk.startFrame = m_position;
        if (more) {
            more = Decode(samples, chunk.frames);
        }
        chunk.samples = std::move(samples);

        lock.lock();
        // The end flags stay untouched here, because Restart has reset them for the new pass and
        // what this decode found belongs to the old one.
        if (generation != m_generation) {
            m_spare.push_back(std::move(chunk.samples));
            continue;
        }
        // The last chunk of a clip can hold frames although no more will follow, so it is queued
        // before the end is flagged.
        if (chunk.frames > 0) {
            m_ready.push_back(std::move(chunk));
        } else {
            m_spare.push_back(std::move(chunk.samples));
        }
        m_decoded.notify_all();
        if (!more) {
            // At the clip's end with the file open, a loop turned on meanwhile goes on at once.
            if (!m_file) {
                m_failed = true;
            } else if (!m_loop.load()) {
                m_atEnd = true;
            }
        }
    }
}

bool AudioStream::Rewind() {
    m_position = 0;
    if (m_file && m_file->Rewind()) {
        return true;
    }
    // A file that cannot seek back is read again from its start.
    m_file = SoundFile::Open(m_clip->file(), Where(*m_clip));
    return m_file.has_value();
}

bool AudioStream::Decode(std::vector<std::int16_t>& samples, std::size_t& frames) {
    const auto channels = static_cast<std::size_t>(m_clip->channels());
    samples.resize(m_chunkFrames * channels);
    frames = 0;
    // A short clip can wrap several times in one chunk: with 3000 frames and a chunk of 11025,
    // three laps and 2025 frames fit, and the next chunk starts at frame 2025.
    while (frames < m_chunkFrames) {
        const std::size_t got = m_file->Read(samples.data() + frames * channels, m_chunkFrames - frames);
        frames += got;
        m_position += got;
        if (got > 0) {
            continue;
        }
        // The end of what can be decoded: the clip's end, or the damage's.
        const std::uint64_t lap = m_position;
        ReportEnd(lap);
        // Without this a looping clip that yields nothing would rewind forever. Dropping the file
        // makes Run set m_failed instead of m_atEnd.
        if (lap == 0) {
            m_file.reset();
            return false;
        }
        m_foundFrames = lap;
        if (!m_loop.load()) {
            return false;
        }
        if (!Rewind()) {
            m_file.reset();
            return false;
        }
    }
    return true;
}

void AudioStream::ReportEnd(std::uint64_t frames) {
    const std::uint64_t header = m_clip->samples();
    if (frames > 0 && frames >= header && header > 0) {
        return;
    }
    // A looping damaged file comes here on every lap; this lets the warning through once.
    if (!m_clip->TakeStreamWarning()) {
        return;
    }
    if (frames == 0) {
        Log::Warning(Where(*m_clip) + "is damaged: no samples could be decoded; it stays silent");
    } else {
        Log::Warning(Where(*m_clip) + "is damaged: " + std::to_string(frames) +
                     (header > 0 ? " of " + std::to_string(header) : std::string(" of an unknown number of")) +
                     " samples decoded; playing what was read");
    }
}

} // namespace engine
