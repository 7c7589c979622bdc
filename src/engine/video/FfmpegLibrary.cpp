/*
 * Opens the FFmpeg shared libraries at run time and fills a table of function pointers from them.
 * Get runs Load on its first call and keeps the outcome. Opening and symbol lookup share one
 * failure text that keeps the first problem, and any failure discards the whole table, so a table
 * that callers receive has every pointer set.
 */
#include "engine/video/FfmpegLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>
#include <optional>
#include <string>

namespace engine {
namespace {

// Two levels, so that a version macro is expanded to its number before # turns it into text.
#define STUNTLINE_STRINGIFY_VALUE(x) #x
#define STUNTLINE_STRINGIFY(x) STUNTLINE_STRINGIFY_VALUE(x)

/// The libraries of the major versions the headers describe: another major version breaks their ABI.
struct Libraries {
    void* avutil = nullptr;
    void* swscale = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
};

void* Open(const char* file, std::string& failure) {
    // RTLD_NOW reports unresolved symbols here and not at some later call; RTLD_LOCAL keeps the
    // library's symbols out of global lookup.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle && failure.empty()) {
        // dlerror may return null, so the file name stands in.
        const char* why = dlerror();
        failure = why ? why : file;
    }
    return handle;
}

std::optional<FfmpegLibrary> Load() {
    std::string failure;
    Libraries libs;
    // Dependencies first, so each finds the ones it needs already open.
    libs.avutil = Open("libavutil.so." STUNTLINE_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), failure);
    libs.swscale = Open("libswscale.so." STUNTLINE_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), failure);
    libs.avcodec = Open("libavcodec.so." STUNTLINE_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), failure);
    libs.avformat = Open("libavformat.so." STUNTLINE_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), failure);
    FfmpegLibrary ff;
#define STUNTLINE_FFMPEG_LOAD(library, name)                                                                 \
    if (libs.library) {                                                                                      \
        ff.name = reinterpret_cast<decltype(ff.name)>(dlsym(libs.library, #name));                           \
        if (!ff.name && failure.empty()) {                                                                   \
            failure = "no " #name " in lib" #library;                                                        \
        }                                                                                                    \
    }
    STUNTLINE_FFMPEG_FUNCTIONS(STUNTLINE_FFMPEG_LOAD)
#undef STUNTLINE_FFMPEG_LOAD
    if (!failure.empty()) {
        Log::Error("video: FFmpeg cannot be loaded (" + failure + "); videos are not shown");
        return std::nullopt;
    }
    // Kept open to the end of the process: decoders may live as long.
    return ff;
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::Get() {
    // Initialisation of a local static is thread-safe: concurrent first callers wait for the one
    // Load.
    static const std::optional<FfmpegLibrary> library = Load();
    return library ? &*library : nullptr;
}

} // namespace engine
