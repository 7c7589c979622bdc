/*
 * Reads the arguments once from left to right into an Options and stops at the first error. Flags
 * that take a value fetch it through a lambda that moves the loop's own index, so a value is not
 * examined again as a flag. A missing or malformed value leaves its message in the result's error
 * text. The options may then be half filled, so a caller has to look at the error before using
 * them. When a flag is repeated, the last one wins.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    // from_chars skips no leading blanks and reports empty or out-of-range text through ec. The
    // test of ptr refuses leftovers: "12x" reads as 12 but stops at the x, short of end, and gives
    // null.
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like: "--scene --headless" yields "--headless"
        // as the scene's value, which the number check then refuses. At the end of the list it
        // sets the error and leaves i where it is.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "savetool") {
            // The rest of the line goes to the tool unparsed, while flags before the word keep
            // their effect. With nothing after it the list is empty but still set, which tells
            // "savetool" alone from no savetool at all.
            o.saveTool = std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end());
            return result;
        }
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--list-components") {
            o.listComponents = true;
        } else if (arg == "--data-dir") {
            if (auto v = value()) {
                o.dataDir = *v;
            }
        } else if (arg == "--scene" || arg == "--frames" || arg == "--max-fps") {
            auto v = value();
            if (!v) {
                return result;
            }
            auto number = ParseNumber<int>(*v);
            // Zero is let through, since it has a meaning of its own for --max-fps.
            if (!number || *number < 0) {
                result.error = arg + " needs a whole number ≥ 0, not '" + *v + "'";
                return result;
            }
            (arg == "--scene" ? o.scene : arg == "--frames" ? o.frames : o.maxFps) = *number;
        } else if (arg == "--seconds") {
            auto v = value();
            if (!v) {
                return result;
            }
            auto number = ParseNumber<double>(*v);
            // NaN and infinity would never stop the run.
            if (!number || !std::isfinite(*number) || *number < 0.0) {
                result.error = "--seconds needs a finite number ≥ 0, not '" + *v + "'";
                return result;
            }
            o.seconds = *number;
        } else if (arg == "--screenshot") {
            if (auto v = value()) {
                o.screenshot = *v;
            }
        } else if (arg == "--play-recording") {
            if (auto v = value()) {
                o.recording = *v;
            }
        } else if (arg == "--import-ghost") {
            if (auto v = value()) {
                o.importGhost = *v;
            }
        } else if (arg == "--export-ghost") {
            auto level = value();
            // The file is asked for only once the level was found, so the error names the first
            // missing value and exportGhost is set with both parts or not at all. The level stays
            // text here; RunGhostCommand parses it.
            auto file = level ? value() : std::nullopt;
            if (file) {
                o.exportGhost = {{*level, *file}};
            }
        } else if (arg == "--record") {
            if (auto v = value()) {
                o.record = *v;
            }
        } else {
            result.error = "unknown argument '" + arg + "'";
            return result;
        }
        // The branches for paths do not return when their value is missing; this check ends the
        // parse for them.
        if (!result.error.empty()) {
            return result;
        }
    }
    return result;
}

std::string UsageText() {
    return "usage: stuntline [--headless] [--data-dir DIR] [--scene K] [--frames N | --seconds S]\n"
           "                 [--screenshot FILE.png] [--play-recording FILE] [--record FILE]\n"
           "                 [--max-fps N]\n"
           "       stuntline --list-components\n"
           "       stuntline [--data-dir DIR] --export-ghost LEVEL FILE | --import-ghost FILE\n"
           "       stuntline savetool decode FILE | encode JSON_FILE FILE | check FILE\n";
}

}
