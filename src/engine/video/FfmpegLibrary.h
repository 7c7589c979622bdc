#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

// Every FFmpeg function the decoder calls.
#define STUNTLINE_FFMPEG_FUNCTIONS(X)                                                                        \
    X(avformat, avformat_open_input)                                                                         \
    X(avformat, avformat_find_stream_info)                                                                   \
    X(avformat, avformat_close_input)                                                                        \
    X(avformat, av_find_best_stream)                                                                         \
    X(avformat, av_read_frame)                                                                               \
    X(avformat, av_seek_frame)                                                                               \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_parameters_to_context)                                                                \
    X(avcodec, avcodec_send_packet)                                                                          \
    X(avcodec, avcodec_receive_frame)                                                                        \
    X(avcodec, avcodec_flush_buffers)                                                                        \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_unref)                                                                              \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_strerror)                                                                                   \
    X(avutil, av_log_set_level)                                                                              \
    X(swscale, sws_getCachedContext)                                                                         \
    X(swscale, sws_setColorspaceDetails)                                                                     \
    X(swscale, sws_getCoefficients)                                                                          \
    X(swscale, sws_scale)                                                                                    \
    X(swscale, sws_freeContext)

/// FFmpeg's libraries, opened when the first video is: linked at start they and the hundred codec libraries
/// they pull in cost every start some 40 ms and 17 MiB, though most starts show no video.
struct FfmpegLibrary {
#define STUNTLINE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    STUNTLINE_FFMPEG_FUNCTIONS(STUNTLINE_FFMPEG_POINTER)
#undef STUNTLINE_FFMPEG_POINTER

    /// The functions, loaded on the first call; null (logged once) when the libraries or a function in them
    /// cannot be found, and then on every later call.
    static const FfmpegLibrary* Get();
};

} // namespace engine
