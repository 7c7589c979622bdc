/*
 * Runs a program through the shell and collects its output and status.
 */
#include "GameProcess.h"

#include <array>
#include <cstdio>

namespace testing_support {

std::string ShellQuote(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        // Closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

ProcessRun RunProgram(const std::filesystem::path& binary, const std::string& args) {
    ProcessRun run;
    const std::string command = ShellQuote(binary) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        // Status is still -1 here.
        return run;
    }
    std::array<char, 512> buffer{};
    // Longer lines arrive in pieces of 511 characters.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.out += buffer.data();
    }
    run.status = pclose(pipe);
    return run;
}

}
