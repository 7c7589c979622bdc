// Frame time of a level-like scene at the lowest and highest quality levels, and a screenshot tool:
//   render_bench                      prints frame_ms_median_q0 / q7 and peak memory
//   render_bench --screenshot F.png [--quality N] [--frames N]

#include "DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

}

int main(int argc, char** argv) {
    std::string screenshot;
    int quality = 7;
    int frames = 300;
    bool qualityGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--quality") && i + 1 < argc) {
            quality = std::atoi(argv[++i]);
            qualityGiven = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        }
    }
    engine::Log::SetEcho(false);
    engine::platform::WindowSettings settings;
    settings.title = "render_bench";
    auto window = engine::platform::Window::Create(settings);
    if (!window) {
        std::fprintf(stderr, "render_bench: no GL context\n");
        return 1;
    }
    const auto dataDir = std::filesystem::temp_directory_path() / "stuntline-render-bench";
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.headless = true;
    int status = 0;
    {
        engine::Engine engine(config);
        engine::RegisterRenderComponents(engine.registry());
        auto& renderer = engine.AddSubsystem<engine::GlRenderer>(*window);
        if (!renderer.valid()) {
            std::fprintf(stderr, "render_bench: the renderer cannot run here\n");
            return 1;
        }
        bench::BuildDemoScene(engine);
        engine::DrawList2D overlay;
        bench::BuildDemoOverlay(renderer, overlay, renderer.outputWidth(), renderer.outputHeight());
        renderer.SetOverlay(&overlay);

        if (!screenshot.empty()) {
            renderer.quality().SetQualityLevel(quality);
            engine.RunFrames(std::min(frames, 60));
            status = renderer.SaveScreenshot(screenshot) ? 0 : 1;
        } else {
            std::vector<int> levels = qualityGiven ? std::vector<int>{quality} : std::vector<int>{0, 7};
            for (int level : levels) {
                renderer.quality().SetQualityLevel(level);
                engine.RunFrames(20);
                std::vector<double> times;
                for (int f = 0; f < frames; ++f) {
                    const auto start = std::chrono::steady_clock::now();
                    engine.Tick(1.0 / 60.0);
                    window->SwapBuffers();
                    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                }
                std::sort(times.begin(), times.end());
                std::printf("frame_ms_median_q%d: %.2f ms\n", level, times[times.size() / 2]);
                std::printf("frame_ms_p90_q%d: %.2f ms\n", level, times[times.size() * 9 / 10]);
                std::printf("draw_calls_q%d: %d calls\n", level, renderer.stats().drawCalls);
            }
            std::printf("peak_memory: %.1f MiB\n", static_cast<double>(PeakMemoryKiB()) / 1024.0);
        }
        engine.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
