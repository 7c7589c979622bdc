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

/// Reads a whole file. Empty (reason set) when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& reason);

} // namespace game
