// level_recording_bot: rides a level headless with RidingBot and writes the run as a recording that
// `stuntline --headless --play-recording FILE` replays. It composes the engine exactly as the app's main loop
// does for a replay, so the two processes step the same world. The plan in the "ride" block of the level's
// course file is used; zones given on the command line are added to it.
//
//   level_recording_bot --data-dir D --scene N --out FILE [--vehicle V] [--flip X0:X1[:RELEASE]]...
//                       [--coast X0:X1]... [--brake X0:X1]... [--idle X0:X1]... [--ship X:Y]... [--trace] [--seconds S]

#include "CoursePlan.h"
#include "RidingBot.h"
#include "app/GameSetup.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"
#include "game/state/PrefKeys.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

std::optional<levels::BotPlan::Zone> ReadZone(const std::string& text, float* release) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    const int n = std::sscanf(text.c_str(), "%f:%f:%f", &a, &b, &c);
    if (n < 2) {
        return std::nullopt;
    }
    if (release && n == 3) {
        *release = c;
    }
    return levels::BotPlan::Zone{a, b};
}

int Usage() {
    std::cerr
        << "usage: level_recording_bot --data-dir D --scene N --out FILE [--vehicle V] "
           "[--flip X0:X1[:RELEASE]]... [--coast X0:X1]... [--brake X0:X1]... [--idle X0:X1]... [--ship X:Y]... "
           "[--trace] "
           "[--seconds S]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir, out;
    int scene = -1;
    int vehicle = 0;
    // Past the longest level's time limit (240 s), so a run that wins is never cut short.
    double seconds = 300.0;
    bool trace = false;
    levels::BotPlan plan;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--scene") {
            plan = levels::PlanFor(std::atoi(argv[i + 1]));
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--trace") {
            trace = true;
        } else if (!hasValue) {
            return Usage();
        } else if (arg == "--data-dir") {
            dataDir = argv[++i];
        } else if (arg == "--scene") {
            scene = std::stoi(argv[++i]);
        } else if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--vehicle") {
            vehicle = std::stoi(argv[++i]);
        } else if (arg == "--seconds") {
            seconds = std::stod(argv[++i]);
        } else if (arg == "--flip") {
            levels::BotPlan::Flip flip;
            const auto zone = ReadZone(argv[++i], &flip.release);
            if (!zone) {
                return Usage();
            }
            flip.fromX = zone->fromX;
            flip.toX = zone->toX;
            plan.flips.push_back(flip);
        } else if (arg == "--ship") {
            const auto point = ReadZone(argv[++i], nullptr);
            if (!point) {
                return Usage();
            }
            plan.shipLine.push_back({point->fromX, point->toX});
        } else if (arg == "--coast" || arg == "--brake" || arg == "--idle") {
            const auto zone = ReadZone(argv[++i], nullptr);
            if (!zone) {
                return Usage();
            }
            (arg == "--coast" ? plan.coasts : arg == "--brake" ? plan.brakes : plan.idles).push_back(*zone);
        } else {
            return Usage();
        }
    }
    if (dataDir.empty() || out.empty() || scene < 1) {
        return Usage();
    }

    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = app::DefaultAssetsDir();
    config.headless = true;
    engine::Engine engine(config);
    app::RegisterComponents(engine.registry());
    app::AddSubsystems(engine);
    engine.preferences().SetInt(game::prefs::kCurrentLevel, scene);
    engine.preferences().SetInt(game::prefs::kCurrentVehicle, vehicle);
    engine.preferences().SetInt(game::prefs::kCheckpoint, 0);
    auto& bot = engine.AddSubsystem<levels::RidingBot>(engine, plan, scene, trace ? &std::cerr : nullptr);
    auto& outcome = engine.AddSubsystem<app::RunOutcome>(engine, std::cout);
    engine.scenes().LoadScene(scene);
    while (!engine.application().quitRequested() && engine.time().unscaledTime() < seconds) {
        engine.Tick(config.headlessFrameTime);
    }
    bot.Stop();
    const bool saved = bot.recording().Save(out);
    std::cout << "steps " << bot.recording().steps.size() << " outcome '" << outcome.outcome() << "'\n";
    engine.Shutdown();
    return saved && !outcome.outcome().empty() ? 0 : 1;
}
