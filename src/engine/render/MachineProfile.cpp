#include "engine/render/MachineProfile.h"

#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {

/// Cost of a level frame of each quality level, in full-screen probe passes, measured on level 1 at
/// 1280x720 with Mesa's llvmpipe (wall time of the frame over wall time of one probe pass).
constexpr double kProbePassesPerFrame[QualitySettings::kLevelCount] = {4.0, 5.0, 6.5, 12.0, 16.0, 20.0, 26.0, 34.0};
/// The part of a 60 fps frame the drawing may take, in milliseconds; the rest is the game's and the
/// machine's other work.
constexpr double kFrameBudgetMs = 1000.0 / 60.0 * 0.75;
/// Without a probe, a software rasteriser starts at the cheapest level that still has shadows.
constexpr int kSoftwareFallbackLevel = 2;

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
        return software ? kSoftwareFallbackLevel : QualitySettings::kLevelCount - 1;
    }
    int level = 0;
    for (int l = 0; l < QualitySettings::kLevelCount; ++l) {
        if (machine.probePassMs * kProbePassesPerFrame[l] <= kFrameBudgetMs) {
            level = l;
        }
    }
    return level;
}

}
