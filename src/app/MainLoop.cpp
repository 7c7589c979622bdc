#include "app/MainLoop.h"

#include "app/GameSetup.h"
#include "app/InputRecording.h"
#include "app/RecordingPlayer.h"
#include "app/RunOutcome.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceDatabase.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Window.h"
#include "engine/render/MachineProfile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/riding/controls/ControlOptions.h"
#include "game/state/PrefKeys.h"

#include <iostream>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

namespace app {

namespace {

// Desktop stand-in for tilting the phone, so tilt play can be tried without a sensor: g along x.
constexpr float kDesktopTilt = 0.3f;
/// Seconds a replay goes on after its last recorded step, waiting for the run's outcome.
constexpr double kReplayGrace = 8.0;
/// seconds of unscaled time a replayed run may take to start (a countdown takes 3-4 s); a level whose run
/// never starts (for instance before the tutorial is done) must not hold the replay for ever.
constexpr double kReplayStartLimit = 30.0;

/// Whether `key` rides the bike as the player has bound the keys, and so tilts nothing.
bool Bound(const game::KeyBindings& bindings, engine::Key key) {
    for (int i = 0; i < game::kRideActionCount; ++i) {
        for (const auto& bound : bindings.Of(static_cast<game::RideAction>(i)).keys) {
            if (bound == key) {
                return true;
            }
        }
    }
    return false;
}

void ApplyDesktopTilt(engine::Input& input, const game::KeyBindings& bindings) {
    auto held = [&](engine::Key key) { return input.GetKey(key) && !Bound(bindings, key); };
    const float x = (held(engine::Key::E) ? kDesktopTilt : 0.0f) - (held(engine::Key::Q) ? kDesktopTilt : 0.0f);
    if (x != 0.0f || input.acceleration().x != 0.0f) {
        input.SetAcceleration({x, input.acceleration().y, input.acceleration().z});
    }
}

/// Frames per second the windowed loop is held to: the command line's, else the game's target, else the
/// display's refresh rate (60 when it does not say).
double FrameRateCap(const Options& options, engine::Engine& engine, const engine::platform::Window& window) {
    if (options.maxFps) {
        return *options.maxFps;
    }
    if (engine.application().targetFrameRate() > 0) {
        return engine.application().targetFrameRate();
    }
    const int refresh = window.refreshRate();
    return refresh > 0 ? refresh : 60;
}

bool ShouldStop(const Options& options, engine::Engine& engine, int frame) {
    return engine.application().quitRequested() || (options.frames && frame >= *options.frames) ||
           (options.seconds && engine.time().unscaledTime() >= *options.seconds - 1e-9);
}

/// The engine with its components registered and every subsystem that needs no window.
std::unique_ptr<engine::Engine> StartEngine(const engine::EngineConfig& config) {
    auto engine = std::make_unique<engine::Engine>(config);
    RegisterComponents(engine->registry());
    AddSubsystemsBeforeRenderer(*engine);
    return engine;
}

/// The engine set up beside the window; set up here instead when that failed, or when it was set up to
/// play sound for a window that did not open.
std::unique_ptr<engine::Engine> TakeEngine(std::future<std::unique_ptr<engine::Engine>>& settingUp,
                                           const engine::EngineConfig& config) {
    std::unique_ptr<engine::Engine> engine;
    if (settingUp.valid()) {
        try {
            engine = settingUp.get();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("the engine could not be set up beside the window (") + error.what() +
                               "); setting it up again");
        }
    }
    if (engine && engine->config().headless != config.headless) {
        engine.reset();
    }
    return engine ? std::move(engine) : StartEngine(config);
}

}

int StartQualityLevel(engine::Engine& engine) {
    const engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
    const int fallback = renderer ? renderer->quality().defaultLevel() : engine::QualitySettings::kLevelCount - 1;
    const engine::Preferences& prefs = engine.preferences();
    return engine::QualitySettings::StartLevel(
        prefs.HasKey(game::prefs::kQualityLevel) ? std::optional<int>(prefs.GetInt(game::prefs::kQualityLevel))
                                                 : std::nullopt,
        fallback);
}

bool StartsAtACheapLevel(const engine::EngineConfig& config) {
    std::map<std::string, engine::PreferenceDatabase::Value> values;
    std::optional<int> stored;
    if (engine::PreferenceDatabase::Open(engine::PreferencesFileOf(config), values)) {
        auto it = values.find(game::prefs::kQualityLevel);
        if (it != values.end() && std::holds_alternative<int>(it->second)) {
            stored = std::get<int>(it->second);
        }
    }
    return engine::QualitySettings::Preset(engine::QualitySettings::StartLevel(stored, 0)).vertexLighting;
}

int RunGame(const Options& options, LoopObserver* observer) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir;
    config.assetsDir = DefaultAssetsDir();
    config.headless = options.headless;

    std::unique_ptr<engine::platform::Window> window;
    // Opening the window loads the GL driver, most of a tenth of a second on a software rasteriser; the
    // engine and the subsystems that need no window are set up on another thread meanwhile.
    std::future<std::unique_ptr<engine::Engine>> settingUp;
    if (!options.headless) {
        engine::platform::WindowSettings windowSettings;
        // A display that syncs holds the loop to its refresh at no cost; the pacer covers the rest.
        windowSettings.vsync = !options.maxFps || *options.maxFps > 0;
        // Before the other thread starts: the sound library reads the environment as it opens.
        engine::LimitSoftwareRasteriserThreads(StartsAtACheapLevel(config));
        try {
            settingUp = std::async(std::launch::async, StartEngine, config);
        } catch (const std::system_error& error) {
            engine::Log::Warning(std::string("no thread to set the engine up beside the window: ") + error.what());
        }
        window = engine::platform::Window::Create(windowSettings);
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

    const std::unique_ptr<engine::Engine> built = TakeEngine(settingUp, config);
    engine::Engine& engine = *built;
    AddRenderer(engine, window.get());
    if (observer) {
        observer->EngineReady(engine);
    }
    if (auto* renderer = engine.GetSubsystem<engine::Renderer>()) {
        renderer->quality().SetQualityLevel(StartQualityLevel(engine));
    }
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
    engine::platform::FramePacer pacer;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // The desktop's tilt keys give way to any the player has bound to ride.
    game::ControlOptionsReader controls("MainLoop");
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
            for (const std::filesystem::path& file : events.droppedFiles) {
                engine.DropFile(file);
            }
            ApplyDesktopTilt(engine.input(), controls.Read(engine.preferences()).bindings);
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.Tick(dt);
        if (auto* player = engine.GetSubsystem<RecordingPlayer>();
            player && !player->started() && engine.time().unscaledTime() > kReplayStartLimit) {
            engine::Log::Error("the replayed run did not start within " +
                               std::to_string(static_cast<int>(kReplayStartLimit)) +
                               " s; is the tutorial done in this data folder?");
            break;
        }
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
            if (const double cap = FrameRateCap(options, engine, *window); cap != pacer.rate()) {
                pacer.SetRate(cap);
            }
            pacer.Pace();
        }
        if (observer) {
            observer->FramePresented(engine, frame);
        }
    }
    if (recorder && !recorder->recording().Save(*options.record)) {
        engine::Log::Error("the recording could not be written to " + options.record->string());
    }
    const auto* replayer = engine.GetSubsystem<RecordingPlayer>();
    const bool unfinishedReplay = recording && engine.GetSubsystem<RunOutcome>()->outcome().empty();
    if (unfinishedReplay) {
        std::cout << (replayer && !replayer->started() ? "no outcome: the run never started"
                                                       : "no outcome: the run had not ended")
                  << std::endl;
    }
    engine.Shutdown();
    return unfinishedReplay ? 1 : 0;
}

}
