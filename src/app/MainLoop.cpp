#include "app/MainLoop.h"

#include "app/GameSetup.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/state/PrefKeys.h"

#include <iostream>

#include <chrono>
#include <thread>

namespace app {

namespace {

// Desktop stand-in for tilting the phone, so tilt play can be tried without a sensor: g along x.
constexpr float kDesktopTilt = 0.3f;
/// Seconds a replay goes on after its last recorded step, waiting for the run's outcome.
constexpr double kReplayGrace = 8.0;

void ApplyDesktopTilt(engine::Input& input) {
    const float x = (input.GetKey(engine::Key::E) ? kDesktopTilt : 0.0f) - (input.GetKey(engine::Key::Q) ? kDesktopTilt : 0.0f);
    if (x != 0.0f || input.acceleration().x != 0.0f) {
        input.SetAcceleration({x, input.acceleration().y, input.acceleration().z});
    }
}

bool ShouldStop(const Options& options, engine::Engine& engine, int frame) {
    return engine.application().quitRequested() || (options.frames && frame >= *options.frames) ||
           (options.seconds && engine.time().unscaledTime() >= *options.seconds - 1e-9);
}

}

int RunGame(const Options& options) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir;
    config.assetsDir = DefaultAssetsDir();
    config.headless = options.headless;

    std::unique_ptr<engine::platform::Window> window;
    if (!options.headless) {
        window = engine::platform::Window::Create({});
        if (!window) {
            engine::Log::Error("no window could be opened; running headless");
            config.headless = true;
        }
    }

    std::optional<InputRecording> recording;
    if (options.recording) {
        std::string error;
        recording = InputRecording::Load(*options.recording, error);
        if (!recording) {
            std::cerr << "stuntline: " << error << "\n";
            return 2;
        }
    }

    engine::Engine engine(config);
    RegisterComponents(engine.registry());
    AddSubsystems(engine, window.get());
    int scene = options.scene.value_or(0);
    if (recording) {
        // The run is replayed as it was made: same level, same vehicle, from its start.
        scene = options.scene.value_or(recording->scene);
        engine.preferences().SetInt(game::prefs::kCurrentLevel, scene);
        engine.preferences().SetInt(game::prefs::kCurrentVehicle, recording->vehicle);
        engine.preferences().SetInt(game::prefs::kCheckpoint, 0);
        engine.AddSubsystem<RecordingPlayer>(engine, *recording);
        engine.AddSubsystem<RunOutcome>(engine, std::cout);
    }
    RecordingRecorder* recorder = options.record ? &engine.AddSubsystem<RecordingRecorder>(engine, scene) : nullptr;
    std::unique_ptr<engine::platform::EventPump> pump;
    if (window) {
        pump = std::make_unique<engine::platform::EventPump>(*window);
        engine.application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
    }
    engine.scenes().LoadScene(scene);

    double replayOverAt = -1.0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; !ShouldStop(options, engine, frame); ++frame) {
        double dt = config.headlessFrameTime;
        if (pump) {
            const engine::platform::PumpResult events = pump->Poll(engine.input());
            if (events.quit) {
                break;
            }
            if (events.resized) {
                engine.application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
            }
            if (events.focused) {
                engine.SetApplicationFocused(*events.focused);
            }
            if (events.paused) {
                engine.SetApplicationPaused(*events.paused);
            }
            ApplyDesktopTilt(engine.input());
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.Tick(dt);
        if (auto* player = engine.GetSubsystem<RecordingPlayer>(); player && player->finished()) {
            // A run whose controls ran out ends within a few seconds: a crash panel or the finish shows.
            replayOverAt = replayOverAt < 0.0 ? engine.time().unscaledTime() : replayOverAt;
            if (engine.time().unscaledTime() - replayOverAt > kReplayGrace) {
                break;
            }
        }

        const bool lastFrame = ShouldStop(options, engine, frame + 1);
        if (lastFrame && options.screenshot) {
            if (auto* renderer = engine.GetSubsystem<engine::Renderer>()) {
                renderer->SaveScreenshot(*options.screenshot);
            }
        }
        if (window) {
            window->SwapBuffers();
            const int fps = engine.application().targetFrameRate();
            if (fps > 0) {
                const auto frameEnd = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(frameEnd);
            }
        }
    }
    if (recorder && !recorder->recording().Save(*options.record)) {
        engine::Log::Error("the recording could not be written to " + options.record->string());
    }
    const bool unfinishedReplay = recording && engine.GetSubsystem<RunOutcome>()->outcome().empty();
    if (unfinishedReplay) {
        std::cout << "no outcome: the run had not ended" << std::endl;
    }
    engine.Shutdown();
    return unfinishedReplay ? 1 : 0;
}

}
