// tutorial_recording_bot: rides the tutorial headless with TutorialBot on a fresh data folder and writes the
// run as a recording that `stuntline --headless --play-recording FILE` replays. It composes the engine
// exactly as the app's main loop does for a replay, so the two processes step the same world.
//
// With --screenshots DIR it rides in a hidden window instead and writes a picture of each prompt as it
// comes up (frozen, before the answer), and of the closing panel.
//
//   tutorial_recording_bot --data-dir D --out FILE [--no-flip] [--screenshots DIR]

#include "TutorialBot.h"
#include "app/GameSetup.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/run/FindTagged.h"
#include "game/run/Tutorial.h"

#include <filesystem>
#include <memory>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string dataDir, out, shots;
    bool flips = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-flip") {
            flips = false;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--screenshots" && i + 1 < argc) {
            shots = argv[++i];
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
    config.headless = shots.empty();
    std::unique_ptr<engine::platform::Window> window;
    if (!shots.empty()) {
        engine::platform::WindowSettings settings;
        settings.hidden = true;
        window = engine::platform::Window::Create(settings);
        if (!window) {
            std::cerr << "no window for screenshots\n";
            return 1;
        }
    }
    engine::Engine engine(config);
    app::RegisterComponents(engine.registry());
    if (window) {
        engine.application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
    }
    app::AddSubsystems(engine, window.get());
    auto& bot = engine.AddSubsystem<tutorial_tests::TutorialBot>(engine, flips);
    auto& outcome = engine.AddSubsystem<app::RunOutcome>(engine, std::cout);
    engine.scenes().LoadScene(20);
    std::string shown;
    int shot = 0;
    while (!engine.application().quitRequested() && engine.time().unscaledTime() < 90.0) {
        engine.Tick(config.headlessFrameTime);
        auto* renderer = engine.GetSubsystem<engine::Renderer>();
        auto* tutorial = game::FindTagged<game::Tutorial>(engine, "Canvas");
        if (shots.empty() || !renderer || !tutorial || !tutorial->TutorialTips) {
            continue;
        }
        // The frame a prompt comes up, as the player sees it before answering.
        const std::string prompt = tutorial->TutorialTips->GetText();
        if (!prompt.empty() && prompt != shown) {
            shown = prompt;
            const auto file = std::filesystem::path(shots) / ("prompt" + std::to_string(++shot) + ".png");
            renderer->SaveScreenshot(file);
        }
    }
    if (window) {
        if (auto* renderer = engine.GetSubsystem<engine::Renderer>()) {
            renderer->SaveScreenshot(std::filesystem::path(shots) / "closing.png");
        }
    }
    bot.Stop();
    const bool saved = bot.recording().Save(out);
    std::cout << "steps " << bot.recording().steps.size() << " outcome '" << outcome.outcome() << "'\n";
    engine.Shutdown();
    return saved && !outcome.outcome().empty() ? 0 : 1;
}
