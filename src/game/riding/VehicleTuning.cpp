/*
 * Keeps one shared table of vehicle tuning, filled with the built-in values on first use and
 * replaced as a whole on loading. The reader fills a local table and throws at the first bad
 * entry, so callers get either the complete file or the complete built-in table, not a mixture.
 */
#include "game/riding/VehicleTuning.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace game {

namespace {

using Json = nlohmann::json;

VehicleTuningTable& Current() {
    static VehicleTuningTable tuning = BuiltInVehicleTuning();
    return tuning;
}

void Check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

} // namespace

// Each row must stand at the index equal to its vehicle number, as it does in a table read from
// file.
VehicleTuningTable BuiltInVehicleTuning() {
    // The scooter and the heavy bike jump harder, so each vehicle clears the same gaps.
    return {{{0, "MainBike", 4000.0f}, {1, "Vespa", 5000.0f}, {2, "GhostRider", 4200.0f}, {3, "BatMan", 5000.0f}}};
}

VehicleTuningTable ReadVehicleTuning(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warning("vehicle tuning: " + file.string() + " cannot be read; using the built-in tuning");
        return BuiltInVehicleTuning();
    }
    try {
        const Json data = Json::parse(in);
        // A missing format reads as 0 and is refused like a wrong one.
        Check(data.value("format", 0) == 1, "not format 1");
        const Json& vehicles = data.at("vehicles");
        // Exactly four entries, each in range and none repeated, means that no slot keeps its
        // default: 0, 1, 1, 3 fails at the second 1.
        Check(vehicles.is_array() && vehicles.size() == kTunedVehicleCount, "\"vehicles\" does not hold 4 entries");
        VehicleTuningTable tuning;
        std::array<bool, kTunedVehicleCount> seen{};
        for (const Json& entry : vehicles) {
            VehicleTuning v;
            v.vehicle = entry.at("vehicle").get<int>();
            Check(v.vehicle >= 0 && v.vehicle < static_cast<int>(kTunedVehicleCount),
                  "vehicle " + std::to_string(v.vehicle) + " is outside 0-3");
            // Converted only after the range check, since a negative number would become a huge
            // index.
            const auto index = static_cast<std::size_t>(v.vehicle);
            Check(!seen[index], "vehicle " + std::to_string(v.vehicle) + " is given twice");
            seen[index] = true;
            v.name = entry.value("name", std::string());
            // The name may be absent, but a missing jumpForce throws and rejects the file.
            v.jumpForce = entry.at("jumpForce").get<float>();
            Check(std::isfinite(v.jumpForce) && v.jumpForce >= 0.0f,
                  "vehicle " + std::to_string(v.vehicle) + ": jumpForce is not a force");
            tuning[index] = v;
        }
        return tuning;
    } catch (const std::exception& e) {
        engine::Log::Warning("vehicle tuning: " + file.string() + " is damaged (" + e.what() +
                             "); using the built-in tuning");
        return BuiltInVehicleTuning();
    }
}

const VehicleTuningTable& CurrentVehicleTuning() { return Current(); }

// Assigns in place, so a reference from CurrentVehicleTuning stays valid and shows the new values.
void LoadVehicleTuning(const std::filesystem::path& file) { Current() = ReadVehicleTuning(file); }

} // namespace game
