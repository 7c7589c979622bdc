#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

/// A path in single quotes for the shell, with any quote inside it escaped.
std::string ShellQuote(const std::filesystem::path& path);

struct ProcessRun {
    /// What the program printed on its standard output (the game's log goes to standard error, dropped).
    std::string out;
    /// As `pclose` gives it; 0 for a clean exit.
    int status = -1;
};

/// Runs `binary` with `args` (already quoted as the shell needs) and waits for it to end.
ProcessRun RunProgram(const std::filesystem::path& binary, const std::string& args);

}
