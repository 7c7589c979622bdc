// tutorial_recording_bot: rides the tutorial headless with TutorialBot on a fresh data folder and writes the
// run as a recording that `stuntline --headless --play-recording FILE` replays. It composes the engine
// exactly as the app's main loop does for a replay, so the two processes step the same world.
//
//   tutorial_recording_bot --data-dir D --out FILE [--no-flip]

#include "TutorialBot.h"
#include "app/GameSetup.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string dataDir, out;
    bool flips = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-flip") {
            flips = false;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            dataDir.clear();
            break;
        }
    }
    if (dataDir.empty() || out.empty()) {
        std::cerr << "usage: tutorial_recording_bot --data-dir D --out FILE [--no-flip]\n";
        return 2;
    }
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = app::DefaultAssetsDir();
    config.headless = true;
    engine::Engine engine(config);
    app::RegisterComponents(engine.registry());
    app::AddSubsystems(engine);
    auto& bot = engine.AddSubsystem<tutorial_tests::TutorialBot>(engine, flips);
    auto& outcome = engine.AddSubsystem<app::RunOutcome>(engine, std::cout);
    engine.scenes().LoadScene(20);
    while (!engine.application().quitRequested() && engine.time().unscaledTime() < 90.0) {
        engine.Tick(config.headlessFrameTime);
    }
    bot.Stop();
    const bool saved = bot.recording().Save(out);
    std::cout << "steps " << bot.recording().steps.size() << " outcome '" << outcome.outcome() << "'\n";
    engine.Shutdown();
    return saved && !outcome.outcome().empty() ? 0 : 1;
}
