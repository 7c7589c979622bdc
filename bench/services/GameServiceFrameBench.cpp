// What the achievement rules cost a frame once everything is granted (nineteen mark reads every frame):
// the median of a whole headless frame with the player signed in, less the same frame signed out (nothing
// examined). Wall time, in nanoseconds.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/GameService.h"
#include "game/services/GameServiceComponents.h"
#include "sdk/gameservices/FakeGameServices.h"
#include "sdk/gameservices/LocalGameServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 20001;

double MedianFrameNs(engine::Engine& engine) {
    std::vector<double> samples;
    samples.reserve(kRounds);
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrames(1);
        samples.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}

int main() {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "stuntline-bench-gameservice";
    std::filesystem::remove_all(dir);
    double signedIn = 0.0;
    double signedOut = 0.0;
    {
        engine::EngineConfig config;
        config.dataDir = dir;
        config.headless = true;
        engine::Engine engine(config);
        game::RegisterGameServiceComponents(engine.registry());
        auto& platform = engine.AddSubsystem<sdk::gameservices::FakeGameServices>();
        platform.SetSignedIn(true);
        engine.CreateGameObject("GameService").AddComponent<game::GameService>();
        engine.RunFrames(2);
        for (const char* mark : {"Bronze", "Silver", "Gold", "Platinum", "Diamond", "Rider", "ProRider",
                                 "MasterRider", "DarkRider", "Elsa", "GhostBiker", "BatRider", "Biker",
                                 "HeavyBiker", "ProBiker", "MasterBiker", "DarkBiker"}) {
            engine.preferences().SetInt(mark, 1);
        }
        signedIn = MedianFrameNs(engine);
        platform.SetSignedIn(false);
        signedOut = MedianFrameNs(engine);
    }
    std::filesystem::remove_all(dir);

    // The desktop service keeps each unlock in the database at once: the first frame of a fresh install pays
    // for up to a dozen of them.
    std::vector<double> unlockMs;
    {
        engine::EngineConfig config;
        config.dataDir = dir;
        config.headless = true;
        engine::Engine engine(config);
        sdk::gameservices::LocalGameServices local(engine, dir / "preferences.sqlite",
                                                   {"", "", "none.json"});
        for (int i = 0; i < 200; ++i) {
            const auto start = std::chrono::steady_clock::now();
            local.SubmitAchievement("Bench" + std::to_string(i), nullptr);
            unlockMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::filesystem::remove_all(dir);
    std::sort(unlockMs.begin(), unlockMs.end());
    std::printf("local_unlock_record_ms: %.3f ms\n", unlockMs[unlockMs.size() / 2]);
    std::printf("gameservice_frame_signed_in_ns: %.0f ns\n", signedIn);
    std::printf("gameservice_frame_signed_out_ns: %.0f ns\n", signedOut);
    std::printf("gameservice_rules_per_frame_ns: %.0f ns\n", std::max(0.0, signedIn - signedOut));
    return 0;
}
