#include "game/state/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";

std::string Describe(const char* step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view content, int& error) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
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
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return "cannot create the folder " + folder.string() + ": " + ec.message();
    }

    std::string pattern = file.string() + std::string(kTempInfix) + "XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        return Describe("cannot create a temporary file beside", file, errno);
    }
    std::filesystem::path temp(tempName.data());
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
    if (::fsync(fd) != 0) {
        return fail("cannot flush", errno);
    }
    int closing = ::close(fd);
    fd = -1;
    if (closing != 0) {
        return fail("cannot close", errno);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temp.c_str());
        return Describe("cannot rename the temporary file over", file, renameError);
    }
    SyncFolder(folder);
    return std::nullopt;
}

bool IsAtomicTempFileOf(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    std::string prefix = file.filename().string() + std::string(kTempInfix);
    std::string name = candidate.filename().string();
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

void RemoveStaleAtomicTempFiles(const std::filesystem::path& file) {
    std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return;
    }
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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& reason) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        reason = file.string() + " is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reason = Describe("cannot open", file, errno);
        return std::nullopt;
    }
    std::string content;
    char buffer[4096];
    while (in) {
        in.read(buffer, sizeof buffer);
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        reason = "cannot read " + file.string();
        return std::nullopt;
    }
    return content;
}

} // namespace game
