/*
 * Converts a recorded run between its run-length text and a flat list with one entry per physics
 * step. Parse goes line by line: it cuts comments, skips blank lines, insists on the header first,
 * then takes scene, vehicle and step lines in any order. Load checks the file before handing its
 * text to Parse, and Save writes what ToText builds. ToText joins equal neighbouring steps, so its
 * text may differ from the one read but stands for the same steps.
 */
#include "app/InputRecording.h"

#include <fstream>
#include <sstream>

namespace app {

namespace {

constexpr const char* kMagic = "stuntline-recording";
constexpr int kVersion = 1;

// Letters may come in any order and may repeat, so "JA" equals "AJ". A dash counts only when it
// stands alone; "A-" is refused.
std::optional<HeldControls> ParseControls(const std::string& letters) {
    HeldControls c;
    if (letters == "-") {
        return c;
    }
    for (char letter : letters) {
        switch (letter) {
            case 'A': c.accelerate = true; break;
            case 'B': c.brake = true; break;
            case 'L': c.left = true; break;
            case 'R': c.right = true; break;
            case 'J': c.jump = true; break;
            default: return std::nullopt;
        }
    }
    return c;
}

// Writes the letters in one fixed order, so equal controls give equal text, and a dash for nothing
// held, because Parse needs a second word on each step line.
std::string Letters(const HeldControls& c) {
    std::string s;
    if (c.accelerate) s += 'A';
    if (c.brake) s += 'B';
    if (c.left) s += 'L';
    if (c.right) s += 'R';
    if (c.jump) s += 'J';
    return s.empty() ? "-" : s;
}

}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    InputRecording recording;
    int lineNumber = 0;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string first;
        // Blank and comment-only lines are passed over, yet they were counted above, so error
        // messages match the line numbers an editor shows.
        if (!(words >> first)) {
            continue;
        }
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!headerSeen) {
            int version = 0;
            if (first != kMagic || !(words >> version) || version != kVersion) {
                error = where + "not a stuntline recording of version " + std::to_string(kVersion);
                return std::nullopt;
            }
            headerSeen = true;
        } else if (first == "scene" || first == "vehicle") {
            int value = -1;
            if (!(words >> value) || value < 0) {
                error = where + first + " needs a number";
                return std::nullopt;
            }
            (first == "scene" ? recording.scene : recording.vehicle) = value;
        } else {
            long count = 0;
            std::string letters;
            // stol throws both on text that is no number and on one too large for a long; the
            // count of 0 sends either to the refusal below.
            try {
                count = std::stol(first);
            } catch (...) {
                count = 0;
            }
            auto controls = (words >> letters) ? ParseControls(letters) : std::nullopt;
            if (count <= 0 || !controls) {
                error = where + "expected a step count and controls (A, B, L, R, J or -)";
                return std::nullopt;
            }
            // Subtracting from the limit avoids a sum that could overflow, and steps never exceeds
            // the limit, so the difference cannot wrap. With 44990 of 45000 steps held, a count of
            // 10 passes and 11 is refused, before any memory is taken for it.
            if (static_cast<unsigned long>(count) > kMaxSteps - recording.steps.size()) {
                error = where + "the recording runs past " + std::to_string(kMaxSteps) +
                        " steps (15 minutes), longer than any level can last";
                return std::nullopt;
            }
            recording.steps.insert(recording.steps.end(), static_cast<std::size_t>(count), *controls);
        }
    }
    if (!headerSeen) {
        error = "empty recording";
        return std::nullopt;
    }
    return recording;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Refuses folders, pipes and missing files without throwing; a pipe could otherwise block the
    // read.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot open " + file.string() + ": not a regular file";
        return std::nullopt;
    }
    // Recordings are run-length coded and a few kilobytes long; a file past this is something else.
    constexpr std::uintmax_t kMaxBytes = 16u << 20;
    // On failure file_size returns the largest possible value, so a file whose size cannot be read
    // is refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxBytes) {
        error = file.string() + " is larger than " + std::to_string(kMaxBytes) + " bytes: not a recording";
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << "\nscene " << scene << "\nvehicle " << vehicle << '\n';
    // Each pass writes one stretch of equal steps and jumps to its end: 120 steps of A and one of
    // A with J become "120 A" and "1 AJ". With no steps, only the three opening lines are written.
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t j = i;
        while (j < steps.size() && steps[j] == steps[i]) {
            ++j;
        }
        out << (j - i) << ' ' << Letters(steps[i]) << '\n';
        i = j;
    }
    return out.str();
}

bool InputRecording::Save(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << ToText();
    // Flushing before the test brings out write errors still held back by the buffer; a file that
    // could not be opened gives false too.
    return static_cast<bool>(out.flush());
}

}
