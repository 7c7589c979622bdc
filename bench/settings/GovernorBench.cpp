// The quality governor for real: level 1 in a window (run it under xvfb-run -s '-screen 0 1280x720x24';
// bench/settings/governor-2cores pins it to two cores), unpaced, starting at Extream with 4x MSAA. Each
// step the governor takes is printed as it happens; the run ends once a frame rate of at least 20 has held
// for two full countdowns after the last step, or at the time limit. Figures:
//   governor_steps, governor_final_level, governor_final_resolution_width/height,
//   governor_final_frame_ms, governor_final_fps (mean frame time over the last 3 s),
//   governor_final_measured_fps (what the governor measured last), governor_seconds_to_20fps
//   governor_bench [--seconds LIMIT] [--start-level N]

#include "app/CommandLine.h"
#include "app/MainLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/settings/FrameGovernor.h"
#include "game/state/PrefKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

namespace {

constexpr int kLevelScene = 1;
/// Frames per second the governor holds the game to.
constexpr double kAcceptable = 20.0;
/// Seconds of acceptable measurements after the last step before the run counts as settled: two full
/// countdowns of six measurements.
constexpr double kSettledSeconds = 12.0;

class GovernorWatch : public app::LoopObserver {
public:
    explicit GovernorWatch(int startLevel) : m_startLevel(startLevel) {}

    void EngineReady(engine::Engine& engine) override {
        engine.preferences().SetInt(game::prefs::kQualityLevel, m_startLevel);
        engine.preferences().SetInt(game::prefs::kAntiAliasing, 2);
    }

    void FramePresented(engine::Engine& engine, int /*frame*/) override {
        const engine::Scene* scene = engine.scenes().activeScene();
        const engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
        if (!scene || scene->buildIndex() != kLevelScene || !renderer) {
            return;
        }
        const double now = engine.time().unscaledTime();
        if (m_levelStart < 0.0) {
            m_levelStart = now;
            m_lastStepAt = now;
            Remember(*renderer);
            std::printf("# start: level %d, %dx%d\n", m_level, m_width, m_height);
        }
        m_frames.push_back({now, engine.time().unscaledDeltaTime()});
        while (!m_frames.empty() && m_frames.front().at < now - 3.0) {
            m_frames.pop_front();
        }
        // The cycle's position moves at every step, also at those that keep the size and the level.
        if (game::QualityChanger::CurrentResolution != m_cycle || renderer->quality().level() != m_level) {
            ++m_steps;
            Remember(*renderer);
            m_lastStepAt = now;
            std::printf("# step %d at %.1f s: level %d (%s), %dx%d, measured %.1f fps\n", m_steps, now - m_levelStart,
                        m_level, renderer->quality().name(m_level).c_str(), m_width, m_height, MeasuredFps(engine));
            std::fflush(stdout);
        }
        const double fps = MeasuredFps(engine);
        if (fps >= kAcceptable && m_reachedAt < 0.0) {
            m_reachedAt = now - m_levelStart;
        } else if (fps < kAcceptable) {
            m_reachedAt = -1.0;
        }
        m_measured = fps;
        if (m_reachedAt >= 0.0 && now - m_levelStart - m_reachedAt >= kSettledSeconds &&
            now - m_lastStepAt >= kSettledSeconds) {
            engine.application().Quit();
        }
    }

    void Report() const {
        double sum = 0.0;
        for (const Frame& f : m_frames) {
            sum += f.seconds;
        }
        const double ms = m_frames.empty() ? 0.0 : 1e3 * sum / static_cast<double>(m_frames.size());
        std::printf("governor_steps: %d steps\n", m_steps);
        std::printf("governor_final_level: %d level\n", m_level);
        std::printf("governor_final_resolution_width: %d px\n", m_width);
        std::printf("governor_final_resolution_height: %d px\n", m_height);
        std::printf("governor_final_frame_ms: %.1f ms\n", ms);
        std::printf("governor_final_fps: %.1f fps\n", ms > 0.0 ? 1e3 / ms : 0.0);
        // The governor's own measure: the mean of each frame's rate over its last one-second interval.
        std::printf("governor_final_measured_fps: %.1f fps\n", m_measured);
        std::printf("governor_seconds_to_20fps: %.1f s\n", m_reachedAt);
    }

private:
    struct Frame {
        double at;
        float seconds;
    };

    void Remember(const engine::Renderer& renderer) {
        m_cycle = game::QualityChanger::CurrentResolution;
        m_level = renderer.quality().level();
        m_width = renderer.resolutionWidth();
        m_height = renderer.resolutionHeight();
    }
    static double MeasuredFps(engine::Engine& engine) {
        const game::FrameGovernor* governor = game::FrameGovernor::InstanceOrNull(engine);
        return governor && governor->framerateCounter ? governor->framerateCounter->currentFrameRate : 0.0;
    }

    int m_startLevel;
    std::deque<Frame> m_frames;
    double m_levelStart = -1.0;
    double m_lastStepAt = 0.0;
    double m_reachedAt = -1.0;
    double m_measured = 0.0;
    int m_steps = 0;
    int m_level = -1;
    int m_cycle = 3;
    int m_width = 0;
    int m_height = 0;
};

}

int main(int argc, char** argv) {
    double limit = 240.0;
    int startLevel = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            limit = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--start-level") == 0) {
            startLevel = std::atoi(argv[i + 1]);
        }
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("governor_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    app::Options options;
    options.dataDir = data;
    options.scene = kLevelScene;
    options.seconds = limit;
    options.maxFps = 0;
    GovernorWatch watch(startLevel);
    const int code = app::RunGame(options, &watch);
    watch.Report();
    std::filesystem::remove_all(data);
    return code;
}
