#include "app/StartupPages.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace app {

namespace {

struct Mapping {
    CleanFileMapping range;
    bool candidate = false;
    // Pages that no longer equal the file: copied on write, swapped out, or pinned.
    bool touched = false;
};

/// "7f00-7f80 r-xp 00000000 08:01 1234  /usr/lib/libx.so": a mapping's header line, or false for a field line.
bool ParseHeader(const std::string& line, Mapping& mapping) {
    unsigned long begin = 0, end = 0, inode = 0;
    char perms[8] = {};
    int pathStart = -1;
    if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %lu %n", &begin, &end, perms, &inode, &pathStart) < 4) {
        return false;
    }
    mapping = Mapping{};
    mapping.range.begin = begin;
    mapping.range.end = end;
    const std::string path = pathStart >= 0 ? line.substr(static_cast<std::size_t>(pathStart)) : std::string();
    const std::string perm(perms);
    // Device and shared-memory files, and files deleted since, need not read back what was mapped.
    const bool regularFile = inode != 0 && path.rfind('/', 0) == 0 && path.rfind("/dev/", 0) != 0 &&
                             path.rfind("/memfd:", 0) != 0 && path.find(" (deleted)") == std::string::npos;
    mapping.candidate = regularFile && perm.size() == 4 && perm[0] == 'r' && perm[1] == '-' && perm[3] == 'p';
    return true;
}

/// Field lines look like "Private_Dirty:     12 kB".
long FieldKiB(const std::string& line, const char* name) {
    const std::size_t length = std::char_traits<char>::length(name);
    if (line.compare(0, length, name) != 0 || line.size() <= length || line[length] != ':') {
        return -1;
    }
    return std::strtol(line.c_str() + length + 1, nullptr, 10);
}

} // namespace

std::vector<CleanFileMapping> CleanFileMappings(std::istream& smaps) {
    std::vector<CleanFileMapping> clean;
    Mapping current;
    bool open = false;
    const auto close = [&] {
        if (open && current.candidate && !current.touched && current.range.residentBytes > 0) {
            clean.push_back(current.range);
        }
    };
    std::string line;
    while (std::getline(smaps, line)) {
        Mapping next;
        if (ParseHeader(line, next)) {
            close();
            current = next;
            open = true;
            continue;
        }
        if (!open) {
            continue;
        }
        if (const long rss = FieldKiB(line, "Rss"); rss >= 0) {
            current.range.residentBytes = static_cast<std::size_t>(rss) * 1024u;
        }
        for (const char* field : {"Private_Dirty", "Shared_Dirty", "Anonymous", "Swap", "Locked"}) {
            if (FieldKiB(line, field) > 0) {
                current.touched = true;
            }
        }
    }
    close();
    return clean;
}

std::size_t ReleaseStartupPages() {
#if defined(__linux__)
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) {
        engine::Log::Warning("start-up pages: /proc/self/smaps cannot be read; library pages stay resident");
        return 0;
    }
    std::size_t released = 0;
    for (const CleanFileMapping& mapping : CleanFileMappings(smaps)) {
        // Dropped pages of a private file mapping read back from the file: nothing was written to them.
        if (madvise(reinterpret_cast<void*>(mapping.begin), mapping.end - mapping.begin, MADV_DONTNEED) == 0) {
            released += mapping.residentBytes;
        }
    }
    return released;
#else
    return 0;
#endif
}

} // namespace app
