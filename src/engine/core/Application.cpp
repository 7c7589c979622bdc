/*
 * Answers questions about the machine the program runs on: platform name, memory, network state
 * and where data is kept. Construction tries to create the data folder and only logs a failure.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

Application::Application(std::filesystem::path persistentDataPath)
    : m_persistentDataPath(std::move(persistentDataPath)) {
    std::error_code ec;
    std::filesystem::create_directories(m_persistentDataPath, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + m_persistentDataPath.string() + ": " + ec.message());
    }
}

std::string Application::platform() const {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

int Application::systemMemorySize() const {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; the result 0 then stands for unknown.
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before multiplying so that a 32-bit long cannot overflow: 1048576 pages of 4096
    // bytes give 4096.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

NetworkReachability Application::internetReachability() const {
    // A value set here takes precedence over the routing table.
    if (m_reachability) {
        return *m_reachability;
    }
    // A default route (destination 00000000) on any interface means the network can be reached.
    std::ifstream routes("/proc/net/route");
    std::string line;
    // The first line holds column titles. If the file cannot be opened, the reads fail and the
    // result is NotReachable.
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string interface, destination;
        fields >> interface >> destination;
        if (destination == "00000000" && interface != "lo") {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

std::filesystem::path DefaultPersistentDataPath() {
    // An empty variable counts as unset, so the choice falls through to HOME and then to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "stuntline";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "stuntline";
    }
    return std::filesystem::current_path() / "stuntline-data";
}

}
