/*
 * Decodes a video file forward and hands out RGBA images by time. Open sets up the reader, codec
 * and buffers and decodes a first frame as lookahead. FrameAt moves the lookahead into the current
 * slot until the frame after it is not yet due, then converts only the frame it ends on. Asking
 * for an earlier time goes through Rewind, which decodes from the start again. Close releases
 * everything and also runs at the start of Open, when Open fails and on destruction.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/core/Log.h"
#include "engine/video/FfmpegLibrary.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <thread>
#include <utility>

namespace engine {

namespace {

/// Only called once Open found the libraries.
const FfmpegLibrary& Ff() {
    return *FfmpegLibrary::Get();
}

/// Times closer than this, in seconds, count as equal (frame times come from rational time bases).
constexpr double kTimeSlack = 1e-6;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

// The level is global to FFmpeg, so setting it once is enough. Must follow a successful
// FfmpegLibrary::Get, since it calls through the table.
void QuietFfmpeg() {
    // FFmpeg's own lines about damaged input would flood the log; we write one line of our own instead.
    static const bool once = [] {
        Ff().av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)once;
}

} // namespace

// Owns the FFmpeg objects. A non-null `codec` is what the accessors take as open.
struct VideoDecoder::Impl {
    std::filesystem::path file;
    std::string name;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;
    AVFrame* next = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    // In units of `timeBase`; subtracted so that times count from 0 even if the file's stamps
    // start later.
    std::int64_t startStamp = 0;
    double duration = 0.0;
    double frameRate = 0.0;
    bool hasCurrent = false;
    bool hasNext = false;
    double currentTime = -1.0;
    double nextTime = 0.0;
    /// The decoder has given its last frame.
    bool drained = false;
    /// The end of the file was read and the decoder told so.
    bool flushing = false;
    // Frames decoded since the last Start, the lookahead included.
    int decoded = 0;
    bool damageLogged = false;

    ~Impl() { Close(); }

    // Can be repeated, because each pointer is null afterwards: the FFmpeg calls given a pointer's
    // address clear it themselves, while sws_freeContext does not, hence the assignment after it.
    void Close() {
        stream = -1;
        hasCurrent = hasNext = false;
        // Nothing was made, so FFmpeg need not be loaded to free it.
        if (!format && !codec && !scaler && !packet && !current && !next) {
            return;
        }
        Ff().sws_freeContext(scaler);
        scaler = nullptr;
        Ff().av_frame_free(&current);
        Ff().av_frame_free(&next);
        Ff().av_packet_free(&packet);
        Ff().avcodec_free_context(&codec);
        Ff().avformat_close_input(&format);
        stream = -1;
        hasCurrent = hasNext = false;
    }

    void Damaged(const std::string& what) {
        if (!damageLogged) {
            Log::Warning("video '" + name + "': " + what);
            damageLogged = true;
        }
    }

    // 0 when the rate is unknown.
    double FrameSeconds() const { return frameRate > 0.0 ? 1.0 / frameRate : 0.0; }

    /// Seconds from the stream's start of a decoded frame.
    double TimeOf(const AVFrame* frame, double previous) const {
        std::int64_t stamp = frame->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE) {
            stamp = frame->pts;
        }
        if (stamp == AV_NOPTS_VALUE) {
            // A frame without a stamp is placed one frame after the previous one: at 25 frames a
            // second, 0.40 is followed by 0.44.
            return previous + FrameSeconds();
        }
        // With start stamp 9000 and a time base of 1/90000, stamp 12600 is 3600/90000 = 0.04 s.
        return static_cast<double>(stamp - startStamp) * timeBase;
    }

    /// The next frame in presentation order into `frame`; false at the end (or when nothing more decodes).
    bool Decode(AVFrame* frame) {
        // Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN,
        // since one packet may yield no frame or several.
        while (!drained) {
            const int received = Ff().avcodec_receive_frame(codec, frame);
            if (received == 0) {
                ++decoded;
                return true;
            }
            if (received == AVERROR_EOF) {
                drained = true;
                break;
            }
            // EAGAIN after the end was signalled also stops here: there is nothing left to feed,
            // and going on would loop forever.
            if (received != AVERROR(EAGAIN) || flushing) {
                Damaged("decoding stopped (" + ErrorText(received) + "); the video ends here");
                drained = true;
                break;
            }
            const int read = Ff().av_read_frame(format, packet);
            if (read < 0) {
                if (read != AVERROR_EOF) {
                    Damaged("reading stopped (" + ErrorText(read) + "); the video ends here");
                }
                // The null packet starts draining: frames the decoder still holds come out on the
                // next rounds, then AVERROR_EOF. A read error takes the same way, so frames
                // already buffered are not lost.
                Ff().avcodec_send_packet(codec, nullptr);
                flushing = true;
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = Ff().avcodec_send_packet(codec, packet);
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    Damaged("a damaged part was skipped (" + ErrorText(sent) + ")");
                }
            }
            // Each av_read_frame hands over a new reference, which must be dropped for packets of
            // other streams too.
            Ff().av_packet_unref(packet);
        }
        return false;
    }

    /// Decodes the lookahead frame after the current one.
    void DecodeNext() {
        hasNext = Decode(next);
        if (hasNext) {
            // Before the first frame the previous time is minus one frame, so an unstamped first
            // frame lands on 0.
            nextTime = TimeOf(next, hasCurrent ? currentTime : -FrameSeconds());
        }
    }

    void Convert(Image& image) {
        const int w = current->width;
        const int h = current->height;
        // Returns the same context while size and format stay the same; otherwise it frees the old
        // one and makes another, so the result must replace `scaler`.
        scaler = Ff().sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(current->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) {
            Damaged("frames of this pixel format cannot be converted");
            return;
        }
        // The file's own colour matrix and range; unflagged files get swscale's default (BT.601, video
        // range).
        const int space = current->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : current->colorspace;
        const int fullRange = current->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        // Source matrix and range come from the frame, the output is full range. Brightness 0 is
        // neutral, and 1 << 16 is 1.0 in 16.16 fixed point for contrast and saturation.
        Ff().sws_setColorspaceDetails(scaler, Ff().sws_getCoefficients(space), fullRange,
                                 Ff().sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        image.width = w;
        image.height = h;
        // Four bytes per pixel without row padding, multiplied as size_t so the product does not
        // overflow int: 1920 by 1080 takes 8294400 bytes, in rows of 7680.
        image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        std::uint8_t* planes[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {w * 4, 0, 0, 0};
        Ff().sws_scale(scaler, current->data, current->linesize, 0, h, planes, strides);
        ++image.version;
    }

    // Expects the file to be positioned at its start and the codec to be new or flushed. It fills
    // only the lookahead; the first frame becomes current in FrameAt.
    bool Start() {
        drained = flushing = false;
        hasCurrent = false;
        currentTime = -1.0;
        decoded = 0;
        DecodeNext();
        return hasNext;
    }
};

VideoDecoder::VideoDecoder() : m_impl(std::make_unique<Impl>()) {}

// Defined where Impl is complete, which deleting it requires.
VideoDecoder::~VideoDecoder() = default;

// Whatever was open is closed first, even if the new file then fails. Failures past that point go
// through `fail`, which logs the reason and closes, so isOpen is false after a false return.
bool VideoDecoder::Open(const std::filesystem::path& file, std::string name) {
    Close();
    Impl& d = *m_impl;
    d.file = file;
    d.name = name.empty() ? file.generic_string() : std::move(name);
    d.damageLogged = false;
    auto fail = [&d](const std::string& why) {
        Log::Warning("video '" + d.name + "': " + why);
        d.Close();
        return false;
    };
    if (!FfmpegLibrary::Get()) {
        return fail("cannot be decoded without FFmpeg");
    }
    QuietFfmpeg();

    if (const int opened = Ff().avformat_open_input(&d.format, file.c_str(), nullptr, nullptr); opened < 0) {
        return fail("cannot be opened (" + ErrorText(opened) + ")");
    }
    if (const int found = Ff().avformat_find_stream_info(d.format, nullptr); found < 0) {
        return fail("is not a readable video (" + ErrorText(found) + ")");
    }
    const AVCodec* decoder = nullptr;
    d.stream = Ff().av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d.stream < 0 || !decoder) {
        return fail("holds no video that can be decoded");
    }
    const AVStream* stream = d.format->streams[d.stream];
    d.codec = Ff().avcodec_alloc_context3(decoder);
    if (!d.codec || Ff().avcodec_parameters_to_context(d.codec, stream->codecpar) < 0) {
        return fail("its decoder cannot be set up");
    }
    // hardware_concurrency may return 0 when unknown; the clamp makes that 1 and caps the threads
    // at 4.
    d.codec->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (const int ready = Ff().avcodec_open2(d.codec, decoder, nullptr); ready < 0) {
        return fail("its decoder cannot be opened (" + ErrorText(ready) + ")");
    }
    d.packet = Ff().av_packet_alloc();
    d.current = Ff().av_frame_alloc();
    d.next = Ff().av_frame_alloc();
    d.timeBase = av_q2d(stream->time_base);
    d.startStamp = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The stream's duration is in its own time base, the container's in AV_TIME_BASE units
    // (microseconds): 12500000 becomes 12.5 s. 0 stands for unknown.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        d.duration = static_cast<double>(stream->duration) * d.timeBase;
    } else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) {
        d.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    } else {
        d.duration = 0.0;
    }
    // The average rate is preferred; r_frame_rate serves when the file gives none.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    d.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    if (!d.Start()) {
        return fail("holds no frame that can be decoded");
    }
    return true;
}

void VideoDecoder::Close() {
    m_impl->Close();
}

bool VideoDecoder::isOpen() const {
    return m_impl->codec != nullptr;
}

int VideoDecoder::width() const {
    return m_impl->codec ? m_impl->codec->width : 0;
}

int VideoDecoder::height() const {
    return m_impl->codec ? m_impl->codec->height : 0;
}

double VideoDecoder::duration() const {
    return m_impl->codec ? m_impl->duration : 0.0;
}

double VideoDecoder::frameRate() const {
    return m_impl->codec ? m_impl->frameRate : 0.0;
}

// -1 after Open until FrameAt has taken a frame.
double VideoDecoder::frameTime() const {
    return m_impl->hasCurrent ? m_impl->currentTime : -1.0;
}

int VideoDecoder::decodedFrames() const {
    return m_impl->decoded;
}

double VideoDecoder::endTime() const {
    const Impl& d = *m_impl;
    if (!d.codec) {
        return 0.0;
    }
    // Until the last frame is current, the declared duration is the best answer. After that the
    // last frame still gets its full showing: duration 2.0 with a last frame at 2.0 and 25 frames
    // a second ends at 2.04.
    if (d.hasNext || !d.hasCurrent) {
        return d.duration;
    }
    return std::max(d.duration, d.currentTime + d.FrameSeconds());
}

// A closed decoder counts as finished, so a loop waiting for the end does not hang on it.
bool VideoDecoder::Finished(double seconds) const {
    const Impl& d = *m_impl;
    if (!d.codec) {
        return true;
    }
    return !d.hasNext && d.hasCurrent && seconds + kTimeSlack >= endTime();
}

// Returns whether a new frame was taken; when false, `image` is untouched. With frames at 0, 0.04,
// 0.08 and 0.12, asking for 0.10 ends on 0.08. The first frame is taken even if its time is still
// ahead, so there is a picture from the first call on.
bool VideoDecoder::FrameAt(double seconds, Image& image) {
    Impl& d = *m_impl;
    if (!d.codec) {
        return false;
    }
    if (d.hasCurrent && seconds + kTimeSlack < d.currentTime) {
        Rewind();
    }
    bool changed = false;
    while (d.hasNext && (!d.hasCurrent || d.nextTime <= seconds + kTimeSlack)) {
        // Swapping pointers gives the old current frame's buffer to the next decode. `currentTime`
        // and `hasCurrent` must be set before DecodeNext, which uses them to time an unstamped
        // frame.
        std::swap(d.current, d.next);
        d.currentTime = d.nextTime;
        d.hasCurrent = true;
        changed = true;
        d.DecodeNext();
    }
    if (changed) {
        // After the loop, so frames that were passed over cost decoding but no colour conversion.
        d.Convert(image);
    }
    return changed;
}

void VideoDecoder::Rewind() {
    Impl& d = *m_impl;
    if (!d.codec) {
        return;
    }
    // The backward flag allows landing on a keyframe at or before the start stamp.
    const bool sought = Ff().av_seek_frame(d.format, d.stream, d.startStamp, AVSEEK_FLAG_BACKWARD) >= 0;
    // Drops frames held from the old position and ends draining; without it a codec that reached
    // the end would accept no more packets.
    Ff().avcodec_flush_buffers(d.codec);
    if (sought && d.Start()) {
        return;
    }
    // Some files cannot seek; reading them again from the start serves as well.
    const std::filesystem::path file = d.file;
    const std::string name = d.name;
    // Given copies, because Open overwrites both members. If it fails, the decoder is left closed
    // with no lookahead, which also ends the loop in FrameAt.
    Open(file, name);
}

} // namespace engine
