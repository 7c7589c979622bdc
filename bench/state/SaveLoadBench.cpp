// Save and Load of a full record through the real file: key derivation, cipher, atomic replace with fsync.
// Prints the median of each, in milliseconds of wall time.

#include "engine/core/Log.h"
#include "game/state/SaveStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Untimed rounds run before the measured ones, so that first-call costs such as creating the
// folder and filling caches stay out of the samples.
constexpr int kWarmUp = 5;
constexpr int kRounds = 200;

// Takes the samples by value, so sorting leaves the caller's order alone. It needs at least one
// sample; for the even count of 200 it returns index 100, the upper of the two middle values, with
// no averaging.
double MedianMs(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <class Work> double TimeMedianMs(Work work) {
    for (int i = 0; i < kWarmUp; ++i) {
        work(i);
    }
    std::vector<double> samples;
    samples.reserve(kRounds);
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        work(i);
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return MedianMs(std::move(samples));
}

game::SaveData PlayedRecord() {
    using namespace std::chrono_literals;
    game::SaveData data;
    data.TotalStars = 98765;
    data.TotalHeart = 12;
    data.isTutorialComplete = true;
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        // The time grows by 137 ms a level, so index 3 gets 61.411 s and no two levels hold the
        // same time.
        data.levels[i] = game::Level(true, true, 61s + std::chrono::milliseconds(137 * i), 1500, 4, true,
                                     i % 2 == 0, false, false, 4);
    }
    return data;
}

} // namespace

int main() {
    engine::Log::SetEcho(false);
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("stuntline-bench-state-" + std::to_string(std::random_device{}()));
    game::SaveStore store(folder / "Models.bin");
    game::SaveData data = PlayedRecord();

    bool allSaved = true;
    double saveMs = TimeMedianMs([&](int i) {
        // A new star count makes each round's record differ from the one before it; the last timed
        // round leaves 199 for the loads to read.
        data.TotalStars = i;
        // Save stands left of && so that it still runs after a failure; the other way round, later
        // rounds would time nothing.
        allSaved = store.Save(data) && allSaved;
    });
    int checksum = 0;
    double loadMs = TimeMedianMs([&](int) { checksum += store.Load().TotalStars; });

    std::error_code ignored;
    // The overload taking an error code does not throw on a file system error, so a failed
    // clean-up cannot spoil a finished measurement.
    std::filesystem::remove_all(folder, ignored);
    if (!allSaved || checksum == 0) {
        std::fprintf(stderr, "bench_state: a Save or Load failed\n");
        return EXIT_FAILURE;
    }
    std::printf("save_ms_median: %.3f ms\n", saveMs);
    std::printf("load_ms_median: %.3f ms\n", loadMs);
    return EXIT_SUCCESS;
}
