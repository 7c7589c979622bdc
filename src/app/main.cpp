#include "app/CommandLine.h"
#include "app/GameSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/SaveTool.h"

#include <iostream>

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "stuntline: " << parsed.error << "\n" << app::UsageText();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.saveTool) {
        return game::RunSaveTool(*options.saveTool, std::cout, std::cerr);
    }
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }

    engine::EngineConfig config;
    config.dataDir = options.dataDir;
    config.assetsDir = app::DefaultAssetsDir();
    config.headless = options.headless;
    engine::Engine engine(config);
    app::RegisterComponents(engine.registry());
    app::AddSubsystems(engine);
    engine.scenes().LoadScene(options.scene.value_or(0));

    const double frameTime = config.headlessFrameTime;
    for (int frame = 0;; ++frame) {
        if (engine.application().quitRequested()) {
            break;
        }
        if (options.frames && frame >= *options.frames) {
            break;
        }
        if (options.seconds && engine.time().unscaledTime() >= *options.seconds) {
            break;
        }
        engine.Tick(frameTime);
    }
    engine.Shutdown();
    return 0;
}
