#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The controls held during one physics step of a run.
struct HeldControls {
    bool accelerate = false;
    bool brake = false;
    /// Lean back.
    bool left = false;
    /// Lean forward.
    bool right = false;
    /// The jump was pressed at this step.
    bool jump = false;
    friend bool operator==(const HeldControls&, const HeldControls&) = default;
};

/// A recorded run: the scene and vehicle it was made on, and the controls of every physics step.
/// Text file, version 1:
///   stuntline-recording 1
///   scene 1
///   vehicle 0
///   120 A        <- 120 steps holding accelerate; letters A, B (brake), L (lean back), R (lean forward),
///   1 AJ            J (jump pressed), "-" for nothing held; "#" starts a comment
struct InputRecording {
    /// Physics steps of 1/50 s in 15 minutes: far past the longest level's time limit (4 minutes), so no real
    /// run is refused, while a damaged file cannot ask for gigabytes of steps.
    static constexpr std::size_t kMaxSteps = 50u * 60 * 15;

    int scene = 1;
    int vehicle = 0;
    std::vector<HeldControls> steps;

    /// Null, with the reason in `error`, when the text is not a recording or holds more than kMaxSteps.
    static std::optional<InputRecording> Parse(const std::string& text, std::string& error);
    static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string& error);
    std::string ToText() const;
    bool Save(const std::filesystem::path& file) const;
};

}
