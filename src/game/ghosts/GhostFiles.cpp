/*
 * Moves runs between the per-level files under the data folder and files named by the caller.
 * Export and import both decode the source into a run and encode that run again, so bytes that do
 * not decode are not passed on. Failures travel as text that names the file or level concerned,
 * ready to be logged or shown.
 */
#include "game/ghosts/GhostFiles.h"

#include "game/state/AtomicFile.h"

#include <cstdio>

namespace game {

namespace {

// Pads the level to two digits: 7 with ".run" gives "level07.run".
std::string LevelFileName(int level, const char* suffix) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d%s", level, suffix);
    return name;
}

} // namespace

std::filesystem::path GhostFile(const std::filesystem::path& dataDir, int level) {
    return dataDir / "ghosts" / LevelFileName(level, ".run");
}

std::filesystem::path RivalGhostFile(const std::filesystem::path& dataDir, int level) {
    return dataDir / "ghosts" / LevelFileName(level, ".rival.run");
}

std::optional<RunRecord> LoadRunFile(const std::filesystem::path& file, std::optional<int> expectedLevel,
                                     std::string& error) {
    std::string reason;
    const std::optional<std::string> bytes = ReadWholeFile(file, reason);
    if (!bytes) {
        error = file.string() + ": " + reason;
        return std::nullopt;
    }
    RunFileRead read = DecodeRunFile(*bytes, expectedLevel);
    if (!read.run) {
        error = file.string() + ": " + read.error;
    }
    // The run is a member of `read`, not a local returned by name, so without the move it would be
    // copied. After a failed decode this returns an empty optional.
    return std::move(read.run);
}

std::string ExportGhost(const std::filesystem::path& dataDir, int level, const std::filesystem::path& file) {
    if (level < 1 || level > kRunLevelCount) {
        return "level " + std::to_string(level) + " does not exist";
    }
    std::string error;
    const std::optional<RunRecord> ghost = LoadRunFile(GhostFile(dataDir, level), level, error);
    if (!ghost) {
        return "no ghost of level " + std::to_string(level) + " to export (" + error + ")";
    }
    if (auto failed = ReplaceFileAtomically(file, EncodeRunFile(*ghost))) {
        return file.string() + ": " + *failed;
    }
    return {};
}

std::string ImportGhost(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                        int* installedLevel) {
    std::string error;
    // No level is expected here: the run itself says which one it belongs to, and that picks the
    // rival file to replace.
    const std::optional<RunRecord> run = LoadRunFile(file, std::nullopt, error);
    if (!run) {
        return error;
    }
    if (auto failed = ReplaceFileAtomically(RivalGhostFile(dataDir, run->level), EncodeRunFile(*run))) {
        return failed.value();
    }
    // Written on success alone; after an error the caller's value is as it was.
    if (installedLevel) {
        *installedLevel = run->level;
    }
    return {};
}

} // namespace game
