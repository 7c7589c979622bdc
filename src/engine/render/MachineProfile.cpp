#include "engine/render/MachineProfile.h"

#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {
namespace {

/// Cost of a level frame at each quality level, in full-screen probe passes: wall time of a frame of level 1
/// ridden at 1280x720 over the wall time of one probe pass, both measured with Mesa's llvmpipe on a 15-core
/// machine.
constexpr double kProbePassesPerFrame[QualitySettings::kLevelCount] = {11.0, 13.0, 15.0, 20.0, 26.0, 32.0, 36.0, 40.0};
/// The part of a 60 fps frame the drawing may take, in milliseconds; the rest is the game's and the
/// machine's other work.
constexpr double kFrameBudgetMs = 1000.0 / 60.0 * 0.75;
/// On a software rasteriser the levels with HDR, bloom and multisampling never hold the frame rate, and
/// the levels just above the lowest cost little more than it while keeping shadows: it starts between
/// these two, and only drops to the lowest level when a pass takes longer than `kSoftwareSlowPassMs`.
/// The probe's fastest pass reads 1.4 ms on an idle 15-core machine and up to 7 ms on the same machine
/// while other programs keep every core busy, which must not cost the player the shadows.
constexpr int kSoftwareLowest = 1;
constexpr int kSoftwareHighest = 2;
constexpr double kSoftwareSlowPassMs = 12.0;
}

bool IsSoftwareRasteriser(const std::string& rendererName) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (rendererName.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int ChooseSampleCount(int requested, int maxSamples, const std::vector<int>& offered) {
    if (requested < 2 || maxSamples < 2) {
        return 0;
    }
    if (!offered.empty()) {
        int best = 0;
        for (int count : offered) {
            if (count >= 2 && count <= requested && count <= maxSamples) {
                best = std::max(best, count);
            }
        }
        return best;
    }
    int samples = 2;
    while (samples * 2 <= std::min(requested, maxSamples)) {
        samples *= 2;
    }
    return samples;
}

int ChooseDefaultQuality(const MachineProfile& machine) {
    const bool software = IsSoftwareRasteriser(machine.rendererName);
    if (machine.probePassMs <= 0.0) {
        return software ? kSoftwareLowest : QualitySettings::kLevelCount - 1;
    }
    int level = 0;
    for (int l = 0; l < QualitySettings::kLevelCount; ++l) {
        if (machine.probePassMs * kProbePassesPerFrame[l] <= kFrameBudgetMs) {
            level = l;
        }
    }
    if (software && machine.probePassMs <= kSoftwareSlowPassMs) {
        level = std::clamp(level, kSoftwareLowest, kSoftwareHighest);
    }
    return level;
}

int SoftwareRasteriserThreads(int cores) {
    return std::clamp(cores / 2, 1, 8);
}

void LimitSoftwareRasteriserThreads() {
    const int threads = SoftwareRasteriserThreads(static_cast<int>(std::thread::hardware_concurrency()));
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}
