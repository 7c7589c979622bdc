#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One body's pose as a run file keeps it: quantised, so that what is written is exactly what is read.
struct PartPose {
    /// Position in 1/256 m.
    std::int32_t x = 0, y = 0, z = 0;
    /// The rotation's x and y quaternion components times 255; zero for a body turning in the x-y plane.
    std::int16_t qx = 0, qy = 0;
    /// atan2(qz, qw) in units of 2π / 4096, -2048 to 2047: the half angle of the turn about z, wrapping
    /// as 12-bit arithmetic does, so that a spinning wheel advances by a steady step.
    std::int16_t halfAngle = 0;

    friend bool operator==(const PartPose&, const PartPose&) = default;
};

/// The vehicle and rider at one sample.
struct RunFrame {
    /// The run clock, ticks of 100 ns.
    std::int64_t clock = 0;
    /// One pose per entry of RunRecord::parts, in that order.
    std::vector<PartPose> poses;

    friend bool operator==(const RunFrame&, const RunFrame&) = default;
};

struct RunEvent {
    enum class Kind : std::uint8_t { Flip = 1, Checkpoint = 2 };
    Kind kind = Kind::Flip;
    /// The run clock when it happened, ticks of 100 ns.
    std::int64_t clock = 0;

    friend bool operator==(const RunEvent&, const RunEvent&) = default;
};

/// A ridden run as states, not inputs: it plays back the same in any build because nothing is simulated
/// again.
struct RunRecord {
    /// 1-based level number.
    int level = 1;
    /// Vehicle number 0-3.
    int vehicle = 0;
    /// The run clock at the finish (or where the run ended), ticks of 100 ns.
    std::int64_t finalClock = 0;
    /// The recorded bodies' names under the vehicle root, e.g. "Chassis", "Rider/Head".
    std::vector<std::string> parts;
    std::vector<RunFrame> frames;
    std::vector<RunEvent> events;

    friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

/// Samples per second of a run file.
inline constexpr int kRunSampleRate = 30;
/// The newest format this build writes and reads.
inline constexpr std::uint16_t kRunFileVersion = 1;
/// Levels a run file may name.
inline constexpr int kRunLevelCount = 15;

PartPose QuantisePose(float x, float y, float z, float qx, float qy, float qz, float qw);
void PoseValues(const PartPose& pose, float position[3], float rotation[4]);

/// The file's bytes: a fixed header (magic, version, level, vehicle, sizes, checksum), then the
/// zlib-compressed body with each channel delta-coded over the frames.
std::string EncodeRunFile(const RunRecord& run);

struct RunFileRead {
    std::optional<RunRecord> run;
    /// Why the file is refused, for the player; empty when `run` is set.
    std::string error;
};

/// Reads a run file. Refuses one that is not a run file, truncated, damaged, from a newer format, for a
/// level that does not exist, or (when `expectedLevel` is given) for another level.
RunFileRead DecodeRunFile(std::string_view bytes, std::optional<int> expectedLevel = std::nullopt);

} // namespace game
