// A scripted ride through the riding sandbox, headless: the cost of one fixed step with the vehicle, its
// controller and the ragdoll on a track, and how much faster than real time a 60 s ride runs.
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kSandbox = 21;
constexpr double kStep = 0.02;
constexpr int kSteps = 3000;  // 60 s

// Throttle all the way, leaning back for half a second every four seconds.
void Drive(engine::Engine& engine, int step) {
    engine.input().SetKey(engine::Key::UpArrow, true);
    engine.input().SetKey(engine::Key::LeftArrow, step % 200 < 25);
}

}

int main() {
    engine::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "stuntline-ride-bench";
    std::filesystem::remove_all(data);
    engine::EngineConfig config;
    config.dataDir = data;
    config.assetsDir = app::DefaultAssetsDir();
    config.headless = true;
    config.seed = 1;
    engine::Engine engine(config);
    app::RegisterComponents(engine.registry());
    app::AddSubsystems(engine);
    engine.scenes().LoadScene(kSandbox);
    engine.Tick(kStep);

    using Clock = std::chrono::steady_clock;
    std::vector<double> stepMicros;
    stepMicros.reserve(kSteps);
    const auto start = Clock::now();
    for (int step = 0; step < kSteps; ++step) {
        Drive(engine, step);
        const auto before = Clock::now();
        engine.Tick(kStep);  // one frame of one physics step
        stepMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::nth_element(stepMicros.begin(), stepMicros.begin() + kSteps / 2, stepMicros.end());
    std::printf("ride_step_us_median: %.1f us\n", stepMicros[kSteps / 2]);
    std::printf("ride_60s_wall_s: %.3f s\n", wall);
    std::printf("ride_60s_realtime_factor: %.0f x\n", 60.0 / wall);
    engine.Shutdown();
    std::filesystem::remove_all(data);
    return 0;
}
