#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

namespace app {

/// A read-only, private mapping of a file whose resident pages all still equal the file's bytes.
struct CleanFileMapping {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::size_t residentBytes = 0;
};

/// The mappings of `smaps` (the text of /proc/PID/smaps) whose pages can be dropped and read back from their
/// files: readable, not writable, private, of a regular file, with no page written, swapped or locked.
std::vector<CleanFileMapping> CleanFileMappings(std::istream& smaps);

/// Hands the resident pages of this process's clean file mappings back to the kernel; returns the bytes that
/// were resident in them. Starting the GL driver touches tens of megabytes of its libraries' symbol and
/// relocation tables and set-up code that nothing reads again (on llvmpipe: about 25 MiB of LLVM alone);
/// the pages a frame needs come back from the page cache on first touch. Call it from the main thread once
/// start-up is done and before the first scene loads, while no library is being opened or closed; 0 with a
/// log line where the mappings cannot be read.
std::size_t ReleaseStartupPages();

} // namespace app
