// How the riding feels, per vehicle, measured headless on the real level scenes so that every change of the
// tuning shows what it did: drift left alone, the front's rise on plain throttle, the stopping distance from
// top speed and, per level, how late a flip's lean can be let go and still land.
#include "RidingFeel.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>

int main() {
    engine::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "stuntline-riding-feel-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        const char* name = levels::VehicleName(v);
        {
            levels::FeelRig rig(data);
            std::printf("%s_idle_drift_10s_m: %.3f m\n", name, levels::IdleDrift10s(rig, v));
        }
        {
            levels::FeelRig rig(data);
            std::printf("%s_throttle_max_pitch_deg: %.1f deg\n", name, levels::ThrottleMaxPitch(rig, v));
        }
        {
            levels::FeelRig rig(data);
            std::printf("%s_stop_distance_m: %.1f m\n", name, levels::StopDistance(rig, v));
        }
        for (int level = 1; level <= 3; ++level) {
            std::printf("%s_level%d_flip_late_release_window_s: %.2f s\n", name, level,
                        levels::LateReleaseWindow(data, level, v));
        }
        std::fflush(stdout);
    }
    std::filesystem::remove_all(data);
    return 0;
}
