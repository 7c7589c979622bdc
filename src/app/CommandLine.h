#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// What the command line asks for; see the README for the flags.
struct Options {
    bool headless = false;
    std::filesystem::path dataDir;
    std::optional<int> scene;
    std::optional<int> frames;
    /// Seconds of game time.
    std::optional<double> seconds;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> recording;
    /// Write the run's controls to this file when the game ends.
    std::optional<std::filesystem::path> record;
    /// Frames per second the window's loop is held to; 0 runs unpaced. Unset: the game's target frame
    /// rate, else the display's refresh rate (60 when it does not say).
    std::optional<int> maxFps;
    /// `savetool ...`: the arguments after the word.
    std::optional<std::vector<std::string>> saveTool;
    /// `--export-ghost LEVEL FILE`: write the player's ghost of LEVEL to FILE, then exit.
    std::optional<std::pair<std::string, std::filesystem::path>> exportGhost;
    /// `--import-ghost FILE`: install FILE as the rival ghost of its level, then exit.
    std::optional<std::filesystem::path> importGhost;
    bool help = false;
    /// Print the registered components and their fields as JSON, then exit.
    bool listComponents = false;
};

struct ParseResult {
    Options options;
    /// Empty when the command line is good.
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}
