#pragma once

#include "engine/render/DrawList2D.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// Decodes the video stream of a file (FFmpeg) into RGBA frames, forwards in time: asked for a play time,
/// it decodes up to the frame on screen at that time and converts only that one, so a slow caller skips
/// frames instead of falling behind. One file at a time; main thread.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens a file and decodes its first frame; false, with a log line, when it cannot be read or holds
    /// no video. `name` is what log lines call it (the asset path); the file's path by default.
    bool Open(const std::filesystem::path& file, std::string name = {});
    void Close();
    bool isOpen() const;

    /// Pixels.
    int width() const;
    int height() const;
    /// Seconds, as the file states it (0 when it does not); see endTime() for when playing is over.
    double duration() const;
    /// Frames per second as the file states it; 0 when it does not.
    double frameRate() const;

    /// Brings `image` to the frame on screen at `seconds` from the start, and bumps its version when that
    /// is another frame than before. The first frame shows from 0 on. An earlier time than the last
    /// rewinds. False when the image did not change.
    bool FrameAt(double seconds, Image& image);
    /// Start of the frame last given out, in seconds; negative before any.
    double frameTime() const;
    /// Frames decoded since opening or rewinding, those skipped included.
    int decodedFrames() const;
    /// Seconds at which the last frame ends; known once decoding has reached the end of the file.
    /// Until then, the stated duration.
    double endTime() const;
    /// True when the frames have run out and `seconds` is at or past the end of the last one.
    bool Finished(double seconds) const;
    /// Back to the first frame.
    void Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
