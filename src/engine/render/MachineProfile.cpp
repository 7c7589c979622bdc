#include "engine/render/MachineProfile.h"

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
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
constexpr int kProbeCacheFormat = 1;
/// A kept pass longer than this (milliseconds) is not a measurement but damage.
constexpr double kLongestProbePassMs = 10000.0;
} // namespace

std::string ProbeCacheKey(const std::string& rendererName, int outputWidth, int outputHeight) {
    return rendererName + " at " + std::to_string(outputWidth) + "x" + std::to_string(outputHeight);
}

std::optional<double> ReadProbeCache(const std::filesystem::path& file, const std::string& key) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    const auto damaged = [&](const std::string& why) {
        Log::Warning("MachineProfile: '" + file.string() + "' " + why + "; the machine is measured again");
        return std::nullopt;
    };
    try {
        std::ifstream in(file);
        const nlohmann::json json = nlohmann::json::parse(in);
        if (!json.is_object() || json.value("format", 0) != kProbeCacheFormat || !json.contains("renderer") ||
            !json["renderer"].is_string() || !json.contains("probePassMs") ||
            !json["probePassMs"].is_number()) {
            return damaged("is not a probe record");
        }
        if (json["renderer"].get<std::string>() != key) {
            return std::nullopt;
        }
        const double ms = json["probePassMs"].get<double>();
        if (!std::isfinite(ms) || ms <= 0.0 || ms > kLongestProbePassMs) {
            return damaged("holds a pass of " + std::to_string(ms) + " ms");
        }
        return ms;
    } catch (const std::exception& e) {
        return damaged(std::string("cannot be read (") + e.what() + ")");
    }
}

bool WriteProbeCache(const std::filesystem::path& file, const std::string& key, double probePassMs) {
    const nlohmann::json json = {
        {"format", kProbeCacheFormat}, {"renderer", key}, {"probePassMs", probePassMs}};
    std::filesystem::path partial = file;
    partial += ".partial";
    std::error_code ec;
    {
        std::ofstream out(partial, std::ios::trunc);
        out << json.dump(2) << "\n";
        out.close();
        if (!out) {
            Log::Warning("MachineProfile: cannot write '" + partial.string() + "'");
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        Log::Warning("MachineProfile: cannot replace '" + file.string() + "': " + ec.message());
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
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

int SoftwareRasteriserThreads(int cores, bool cheapLevel) {
    return cheapLevel ? std::clamp(cores / 5, std::clamp(cores, 1, 2), 4)
                      : std::clamp(cores / 3, std::clamp(cores, 1, 2), 8);
}

void LimitSoftwareRasteriserThreads(bool cheapLevel) {
    const int threads =
        SoftwareRasteriserThreads(static_cast<int>(std::thread::hardware_concurrency()), cheapLevel);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}
