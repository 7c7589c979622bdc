/*
 * Formats the system clock as UTC text; calls within one second return equal stamps.
 */
#include "engine/core/FileStamp.h"

#include <ctime>

namespace engine {

std::string UtcFileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}
