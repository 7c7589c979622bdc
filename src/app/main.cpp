/*
 * Parses the command line and runs the one mode it selects, whose result becomes the exit code. A
 * parse error prints the usage to stderr and returns 2. The order of the tests sets precedence:
 * help, component list, ghost command, save tool, then the game.
 */
#include "app/CommandLine.h"
#include "app/ComponentList.h"
#include "app/GhostCommand.h"
#include "app/MainLoop.h"
#include "game/state/SaveTool.h"

#include <iostream>

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "stuntline: " << parsed.error << "\n" << app::UsageText();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (options.listComponents) {
        std::cout << app::ComponentListJson();
        return 0;
    }
    if (options.exportGhost || options.importGhost) {
        return app::RunGhostCommand(options, std::cout);
    }
    if (options.saveTool) {
        return game::RunSaveTool(*options.saveTool, std::cout, std::cerr);
    }
    return app::RunGame(options);
}
