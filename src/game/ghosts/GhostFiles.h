#pragma once

#include "game/ghosts/RunFile.h"
#include "game/state/PrefKeys.h"

#include <filesystem>
#include <optional>
#include <string>

namespace game {

/// The preference that shows (1) or hides (0) ghosts in levels.
inline constexpr const char* kGhostsPreference = prefs::kGhosts;

/// The player's own best run of a level: `<data>/ghosts/levelNN.run`.
std::filesystem::path GhostFile(const std::filesystem::path& dataDir, int level);
/// A friend's run installed with --import-ghost: `<data>/ghosts/levelNN.rival.run`.
std::filesystem::path RivalGhostFile(const std::filesystem::path& dataDir, int level);

/// Reads a run file from disk for `expectedLevel` (any level when empty); `error` says why not.
std::optional<RunRecord> LoadRunFile(const std::filesystem::path& file, std::optional<int> expectedLevel,
                                     std::string& error);

/// Writes the player's ghost of `level` to FILE. Returns an error message, empty on success.
std::string ExportGhost(const std::filesystem::path& dataDir, int level, const std::filesystem::path& file);
/// Installs FILE as the rival ghost of the level it names (put in `installedLevel` when given). Returns an
/// error message, empty on success; a refused file changes nothing.
std::string ImportGhost(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                        int* installedLevel = nullptr);

} // namespace game
