#include "app/MainLoop.h"

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <chrono>
#include <thread>

namespace app {

namespace {

// Desktop stand-in for tilting the phone, so tilt play can be tried without a sensor: g along x.
constexpr float kDesktopTilt = 0.3f;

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

    engine::Engine engine(config);
    RegisterComponents(engine.registry());
    AddSubsystems(engine, window.get());
    std::unique_ptr<engine::platform::EventPump> pump;
    if (window) {
        pump = std::make_unique<engine::platform::EventPump>(*window);
        engine.application().SetScreenSize(window->drawableWidth(), window->drawableHeight());
    }
    engine.scenes().LoadScene(options.scene.value_or(0));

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
    engine.Shutdown();
    return 0;
}

}
