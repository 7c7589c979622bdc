// Frame time of a level-like scene at quality levels, and a screenshot tool:
//   render_bench                       frame times at levels 0 and 7, and peak memory
//   render_bench --quality N           one level; --all-levels: 0 to 7
//   render_bench --as-game             with what the game's first run on a desktop applies to the levels
//                                      (no multisampling, HDR from level 3, no fog, no post-processing up
//                                      to level 4); figures end in _game
//   render_bench --screenshot F.png [--quality N] [--frames N] [--as-game]

#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <time.h>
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

/// CPU time of the whole process (every driver thread), in milliseconds.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// CPU time of the calling thread, the one that records and bins the GL commands, in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// The first run's settings on a desktop: anti-aliasing step 0 writes 0 samples into every level, HDR on
/// writes it off below level 3 and on from it, fog is off, and the quality governor turns the cameras'
/// post-processing off at level 4 and below.
void ApplyGameDefaults(engine::Engine& engine, engine::Renderer& renderer, int level) {
    for (int l = 0; l < engine::QualitySettings::kLevelCount; ++l) {
        engine::RenderPipelineSettings& s = renderer.quality().levelSettings(l);
        s.msaaSampleCount = 0;
        s.supportsHDR = l >= 3;
    }
    renderer.settings().fog.enabled = false;
    if (engine::GameObject* camera = engine.Find("Main Camera")) {
        if (auto* c = camera->GetComponent<engine::Camera>()) {
            c->renderPostProcessing = level > 4;
        }
    }
}
}

int main(int argc, char** argv) {
    std::string screenshot;
    int quality = 7;
    int frames = 300;
    bool qualityGiven = false;
    bool allLevels = false;
    bool asGame = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--quality") && i + 1 < argc) {
            quality = std::atoi(argv[++i]);
            qualityGiven = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--all-levels")) {
            allLevels = true;
        } else if (!std::strcmp(argv[i], "--as-game")) {
            asGame = true;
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
        const char* suffix = asGame ? "_game" : "";

        if (!screenshot.empty()) {
            if (asGame) {
                ApplyGameDefaults(engine, renderer, quality);
            }
            renderer.quality().SetQualityLevel(quality);
            engine.RunFrames(std::min(frames, 60));
            status = renderer.SaveScreenshot(screenshot) ? 0 : 1;
        } else {
            std::vector<int> levels = qualityGiven ? std::vector<int>{quality} : std::vector<int>{0, 7};
            if (allLevels) {
                levels = {0, 1, 2, 3, 4, 5, 6, 7};
            }
            for (int level : levels) {
                if (asGame) {
                    ApplyGameDefaults(engine, renderer, level);
                }
                renderer.quality().SetQualityLevel(level);
                engine.RunFrames(20);
                std::vector<double> times;
                const double cpuStart = ProcessCpuMs();
                const double mainStart = ThreadCpuMs();
                for (int f = 0; f < frames; ++f) {
                    const auto start = std::chrono::steady_clock::now();
                    engine.Tick(1.0 / 60.0);
                    window->SwapBuffers();
                    times.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count());
                }
                const double cpu = (ProcessCpuMs() - cpuStart) / static_cast<double>(frames);
                const double mainCpu = (ThreadCpuMs() - mainStart) / static_cast<double>(frames);
                std::sort(times.begin(), times.end());
                std::printf("frame_ms_median%s_q%d: %.2f ms\n", suffix, level, times[times.size() / 2]);
                std::printf("frame_ms_p90%s_q%d: %.2f ms\n", suffix, level, times[times.size() * 9 / 10]);
                // Work across all driver threads, and on the thread that feeds them (the serial part).
                std::printf("cpu_ms_per_frame%s_q%d: %.2f ms\n", suffix, level, cpu);
                std::printf("main_thread_ms_per_frame%s_q%d: %.2f ms\n", suffix, level, mainCpu);
                std::printf("draw_calls%s_q%d: %d calls\n", suffix, level, renderer.stats().drawCalls);
                std::printf("triangles%s_q%d: %d triangles\n", suffix, level, renderer.stats().triangles);
                // The high-water mark so far: the first level's own peak, then the largest.
                std::printf("peak_memory_after%s_q%d: %.1f MiB\n", suffix, level,
                            static_cast<double>(PeakMemoryKiB()) / 1024.0);
            }
            std::printf("peak_memory%s: %.1f MiB\n", suffix, static_cast<double>(PeakMemoryKiB()) / 1024.0);
        }
        engine.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
