/*
 * Carries out a ghost export or import with one error text as the outcome: empty means done,
 * anything else becomes the refusal line.
 */
#include "app/GhostCommand.h"

#include "engine/core/Application.h"
#include "game/ghosts/GhostFiles.h"

#include <charconv>

namespace app {

int RunGhostCommand(const Options& options, std::ostream& out) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::DefaultPersistentDataPath() : options.dataDir;
    std::string error;
    // Export is looked at first, so with both options set the import is not run.
    if (options.exportGhost) {
        const auto& [levelText, file] = *options.exportGhost;
        int level = 0;
        const auto [end, ec] = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
        // The whole text must be a number: "3x" stops at the x and is refused before the data
        // folder is touched.
        if (ec != std::errc() || end != levelText.data() + levelText.size()) {
            error = "'" + levelText + "' is not a level number";
        } else {
            error = game::ExportGhost(dataDir, level, file);
        }
        if (error.empty()) {
            out << "ghost of level " << level << " exported to " << file.string() << "\n";
            return 0;
        }
    } else if (options.importGhost) {
        error = game::ImportGhost(dataDir, *options.importGhost);
        if (error.empty()) {
            out << "rival ghost imported from " << options.importGhost->string() << "\n";
            return 0;
        }
    }
    out << "ghost refused: " << error << "\n";
    return 1;
}

} // namespace app
