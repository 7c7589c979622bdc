#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the renderer learns about the machine when it starts, from which the default quality follows.
struct MachineProfile {
    /// The GL implementation's description, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string rendererName;
    /// Multisample counts offered natively for the colour format, any order; empty when unknown.
    std::vector<int> sampleCounts;
    int maxSamples = 0;
    /// Milliseconds one full-screen pass of a lit-surface shader takes at the output size; 0 when not
    /// measured.
    double probePassMs = 0.0;
};

/// What the probe is kept under: the renderer's description and the output size it was measured at, since
/// a pass over the screen costs with its pixels.
std::string ProbeCacheKey(const std::string& rendererName, int outputWidth, int outputHeight);
/// The probe's verdict a start before kept in `file` under the same key, so this start need not measure
/// again; none when the file is missing, was written for another key, or is damaged (logged).
std::optional<double> ReadProbeCache(const std::filesystem::path& file, const std::string& key);
/// Keeps the probe's verdict for later starts; false (logged) when it cannot be written. The file is
/// replaced whole, so a start cut short never leaves half of one.
bool WriteProbeCache(const std::filesystem::path& file, const std::string& key, double probePassMs);

/// Mesa's and Google's CPU rasterisers: every pixel, sample and pass is paid for on the CPU.
bool IsSoftwareRasteriser(const std::string& rendererName);

/// The multisample count to use: the largest offered count not above the request (others are emulated,
/// and slow), else none. Unknown offers: the largest power of two within the request and the maximum.
int ChooseSampleCount(int requested, int maxSamples, const std::vector<int>& offered);

/// The highest quality level whose frame, predicted from the probe, fits a 60 fps frame with room to spare.
/// A software rasteriser keeps to the cheap levels that still have shadows unless its probe is very slow;
/// a machine that was not measured gets the top level on a GPU and the cheapest level with shadows on a
/// software rasteriser.
int ChooseDefaultQuality(const MachineProfile& machine);

/// Rasterising threads for Mesa's llvmpipe on a machine with `cores` cores. Each pass of a frame wakes
/// every thread and waits for the last, so beyond a few threads the waking costs more CPU time than the
/// extra threads save wall time. The cheap levels (`cheapLevel`: those lit per vertex) shade little per
/// pass: a fifth of the cores, at least two where there are two, at most 4 (15 cores: 3 threads spend
/// about a fifth less CPU a frame than 5 at the lowest level, at the same frame time). The others a
/// third, at most 8, which the top level needs to hold 30 fps.
int SoftwareRasteriserThreads(int cores, bool cheapLevel);

/// Asks llvmpipe for SoftwareRasteriserThreads (LP_NUM_THREADS) unless the environment already says;
/// only a context made afterwards follows it, and other drivers ignore it.
void LimitSoftwareRasteriserThreads(bool cheapLevel);

}
