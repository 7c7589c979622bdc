/*
 * Replaces whole files through a temporary file and a rename, and reads whole files up to a size
 * limit. A replacement goes through create, write, flush, close and rename in that order, and a
 * failure on the way removes the temporary file and returns a reason. Files left by a killed
 * process are recognised by the name pattern the writer uses. On the reading side ReadFileAtMost
 * sorts failures into outcomes, and ReadWholeFile reduces these to content or a reason.
 */
#include "game/state/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

// Shared by the writer and the matcher; after a change, leftovers under the old name are no longer
// recognised.
constexpr std::string_view kTempInfix = ".tmp-";

std::string Describe(const char* step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

// A single write may take only part of the data: if 4096 of 10000 bytes are accepted, the next
// round starts at byte 4096 with 5904 left. Empty content succeeds without a write.
bool WriteAll(int fd, std::string_view content, int& error) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Interrupted before any byte was taken, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; some file systems refuse fsync on folders, which is no fault of the write.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& file,
                                                 std::string_view content) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path; "." gives the folder steps something they can open.
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return "cannot create the folder " + folder.string() + ": " + ec.message();
    }

    // The temporary file sits beside the target because a rename cannot cross file systems.
    std::string pattern = file.string() + std::string(kTempInfix) + "XXXXXX";
    // mkostemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        return Describe("cannot create a temporary file beside", file, errno);
    }
    std::filesystem::path temp(tempName.data());
    // Takes the error number by value, before close and unlink can overwrite errno. An fd of -1
    // means already closed.
    auto fail = [&](const char* step, int error) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return Describe(step, temp, error);
    };

    int error = 0;
    if (!WriteAll(fd, content, error)) {
        return fail("cannot write", error);
    }
    // Flushed before the rename; otherwise a power loss could leave the final name pointing at
    // content that never reached the disk.
    if (::fsync(fd) != 0) {
        return fail("cannot flush", errno);
    }
    int closing = ::close(fd);
    // Cleared before the result is checked, so that fail does not close the same number twice.
    fd = -1;
    if (closing != 0) {
        return fail("cannot close", errno);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temp.c_str());
        return Describe("cannot rename the temporary file over", file, renameError);
    }
    // The new content is already in place here, so a folder that cannot be flushed does not turn
    // the result into a failure.
    SyncFolder(folder);
    return std::nullopt;
}

// For "Models.bin" the prefix "Models.bin.tmp-" has 15 characters, so a match has exactly 21. The
// 6 must equal the number of X's in the writer's pattern. Folders are not compared.
bool IsAtomicTempFileOf(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    std::string prefix = file.filename().string() + std::string(kTempInfix);
    std::string name = candidate.filename().string();
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

// Must not run during a replacement of the same file, whose live temporary file matches too.
void RemoveStaleAtomicTempFiles(const std::filesystem::path& file) {
    std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return;
    }
    // Collected first and removed afterwards, so the folder does not change while it is being
    // iterated.
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : it) {
        if (IsAtomicTempFileOf(file, entry.path()) && entry.is_regular_file(ec)) {
            stale.push_back(entry.path());
        }
    }
    for (const auto& path : stale) {
        std::filesystem::remove(path, ec);
    }
}

FileRead ReadFileAtMost(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead result;
    // Non-blocking, so that a FIFO in place of the file cannot stall the start; a link to a device
    // or a FIFO is refused by the check on what was opened.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        // Missing is kept apart so that callers can tell an absent file from one that exists but
        // cannot be opened.
        result.outcome = errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Unreadable;
        result.reason = Describe("cannot open", file, errno);
        return result;
    }
    struct stat info {};
    // Inspects the open descriptor rather than the path, so the answer concerns the very object
    // that will be read.
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
        result.outcome = FileRead::Outcome::Unreadable;
        result.reason = Describe("cannot inspect", file, errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = FileRead::Outcome::NotRegular;
        result.reason = file.string() + " is " +
                        (S_ISDIR(info.st_mode)    ? "a folder"
                         : S_ISFIFO(info.st_mode) ? "a FIFO"
                         : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                         : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                          : "not a regular file") +
                        ", not a regular file";
        ::close(fd);
        return result;
    }
    // One byte past the limit tells a file of exactly the limit from a longer one.
    std::string content;
    char buffer[4096];
    while (content.size() <= maxBytes) {
        // With maxBytes 5000 the first request is for 4096 bytes and the next for at most 905;
        // reaching 5001 ends the loop and means too large.
        std::size_t want = std::min(sizeof buffer, maxBytes + 1 - content.size());
        ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = errno;
            result.outcome = FileRead::Outcome::Unreadable;
            result.reason = Describe("cannot read", file, errno);
            ::close(fd);
            return result;
        }
        // End of file. An empty file stops here at once and counts as Ok with empty content.
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (content.size() > maxBytes) {
        result.outcome = FileRead::Outcome::TooLarge;
        result.reason = file.string() + " holds more than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    result.outcome = FileRead::Outcome::Ok;
    result.content = std::move(content);
    return result;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& reason,
                                         std::size_t maxBytes) {
    FileRead read = ReadFileAtMost(file, maxBytes);
    if (read.outcome != FileRead::Outcome::Ok) {
        reason = read.reason;
        return std::nullopt;
    }
    // The reason is left untouched on success, so callers should test the returned optional, not
    // the text.
    return std::move(read.content);
}

} // namespace game
