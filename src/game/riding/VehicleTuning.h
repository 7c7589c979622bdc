#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace game {

/// One vehicle's tuning, as assets/data/vehicles.json gives it.
struct VehicleTuning {
    int vehicle = 0;
    std::string name;
    /// Upward force of a jump for one physics step, newtons.
    float jumpForce = 0.0f;
};

inline constexpr std::size_t kTunedVehicleCount = 4;
using VehicleTuningTable = std::array<VehicleTuning, kTunedVehicleCount>;

/// The tuning the game was made with; used when the data file cannot be.
VehicleTuningTable BuiltInVehicleTuning();

/// The tuning in `file`: all four vehicles, each once. A missing or damaged file, or a value out of its domain,
/// gives a log line naming the file and the fault, and the built-in tuning.
VehicleTuningTable ReadVehicleTuning(const std::filesystem::path& file);

/// The tuning in use: the built-in one until LoadVehicleTuning.
const VehicleTuningTable& CurrentVehicleTuning();
void LoadVehicleTuning(const std::filesystem::path& file);

} // namespace game
