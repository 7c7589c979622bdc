#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Replaces the file's content so that a crash or power loss at any moment leaves either the old content or
/// the new, never a mix: a temporary file in the same folder, written and flushed to disk, renamed over the
/// old one, then the folder flushed. Creates the folder if missing. Returns the reason on failure, the old
/// file untouched.
std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content);

/// Temporary files that ReplaceFileAtomically names for `file`, as "<name>.tmp-XXXXXX".
bool IsAtomicTempFileOf(const std::filesystem::path& file, const std::filesystem::path& candidate);

/// Removes temporary files a killed process left beside `file`; best effort.
void RemoveStaleAtomicTempFiles(const std::filesystem::path& file);

struct FileRead {
    enum class Outcome { Ok, Missing, Unreadable, NotRegular, TooLarge };
    Outcome outcome = Outcome::Missing;
    std::string content;
    /// Why the outcome is not Ok.
    std::string reason;
    /// errno of a failed open or read, else 0.
    int error = 0;
};

/// Reads a regular file of at most `maxBytes`, never more than `maxBytes` + 1 bytes from anything: opened
/// without blocking, and a folder, FIFO, device or socket (also behind a link) is refused unread.
FileRead ReadFileAtMost(const std::filesystem::path& file, std::size_t maxBytes);

/// 16 MB: far beyond any file the game reads whole.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{16} << 20;

/// Reads a whole regular file, as ReadFileAtMost. Empty (reason set) when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& reason,
                                         std::size_t maxBytes = kDefaultReadLimit);

} // namespace game
