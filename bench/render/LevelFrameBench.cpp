// What a real level costs: level 1 ridden from its recording by the real main loop, in a window at
// 1280x720 (run it under xvfb-run -s '-screen 0 1280x720x24'). Each figure comes from a fresh process,
// started the way the game starts, and is the median of --repeat runs:
//   level_frame_cpu_ms_qN, level_frame_wall_ms_qN, draw_calls_qN   unpaced, for every quality level N
//   default_quality_level, level_frame_cpu_ms_default               what the game picks on this machine
//   capped_cpu_percent                                              at the default level, at the frame cap
//   level_frame_cpu_ms_ghost, ghost_frame_cost_percent              at the default level with the level's
//                                    ghost riding along (a run file of the same recording) against without
//   startup_first_level_frame_s, level_peak_rss_mib                 process start to the first frame that shows
//   startup_first_home_frame_s                                      the level, and home
//                                    (both start-up figures are of a returning start, the machine probe kept)
//   ui_overlay_blended_pixels                                       pixels the interface blends over the last frame
//   headless_instructions_per_step                                  user-space instructions per physics step,
//                                    where the machine has hardware counters (else bench/render/headless-instructions)
// CPU time is the whole process's (every rasteriser thread), since wall time swings with the machine's load.
//   level_frame_bench [--repeat R] [--frames N] [--levels 0,3,7|none] [--default-only] [--screenshot-dir DIR]
// One run of the level, for a screenshot of the same moment at any level (S seconds of physics time in):
//   level_frame_bench --child [--quality N] [--capped] --child-screenshot F.png [--child-screenshot-at S]

#include "app/CommandLine.h"
#include "app/MainLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "game/run/SceneLoad.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveTool.h"

#include <linux/perf_event.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLevelScene = 1;
/// Level frames left out before measuring: the first ones upload meshes and compile shader variants.
constexpr int kWarmupFrames = 60;

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// CPU time of the whole process, every thread, in milliseconds.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double PeakRssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

/// Counts the user-space instructions this thread retires; unavailable (-1) where the kernel forbids it.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
        }
    }
    ~InstructionCounter() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    long long Read() const {
        long long value = -1;
        if (m_fd < 0 || read(m_fd, &value, sizeof(value)) != sizeof(value)) {
            return -1;
        }
        return value;
    }

private:
    int m_fd = -1;
};

/// What one child run measures; `quality` -1 runs at the level the game chooses itself.
struct ChildRun {
    int quality = -1;
    bool capped = false;
    bool headless = false;
    /// The level's ghost rides along: a run file of the same recording, stored before the level starts.
    bool ghost = false;
    /// Only the start: the game opens at home and quits at its first frame.
    bool home = false;
    int frames = 300;
    double startedAt = 0.0;
    std::string screenshot;
    /// Seconds of physics time into the level at which the screenshot is taken instead of at the end, so
    /// that runs at different quality levels show the same moment.
    double screenshotAt = 0.0;
    /// Where the machine probe's verdict is kept between runs, as a player's data folder keeps it between
    /// starts; empty: every run measures the machine.
    std::string probeRecord;
};

class Measure : public app::LoopObserver {
public:
    explicit Measure(const ChildRun& run) : m_run(run) {}

    void FramePresented(engine::Engine& engine, int /*frame*/) override {
        const engine::Scene* scene = engine.scenes().activeScene();
        if (m_run.home) {
            if (scene && scene->buildIndex() == game::SceneLoad::kHomeScene && !m_done && Drew(engine)) {
                m_firstHomeFrame = MonotonicSeconds();
                m_done = true;
                // Written at once: quitting home while its clock query waits can crash the game on the way out.
                if (m_reportFd >= 0) {
                    dprintf(m_reportFd, "home_startup %.4f\n", m_firstHomeFrame - m_run.startedAt);
                }
                engine.application().Quit();
            }
            return;
        }
        if (!scene || scene->buildIndex() != kLevelScene || m_done) {
            return;
        }
        ++m_levelFrames;
        if (m_firstLevelFrame == 0.0 && Drew(engine)) {
            m_firstLevelFrame = MonotonicSeconds();
            m_levelFixedStart = engine.time().fixedTime();
        }
        if (m_run.screenshotAt > 0.0 && !m_run.screenshot.empty() &&
            engine.time().fixedTime() - m_levelFixedStart >= m_run.screenshotAt) {
            Finish(engine);
            return;
        }
        if (m_levelFrames == kWarmupFrames) {
            m_cpuStart = ProcessCpuMs();
            m_wallStart = MonotonicSeconds();
            m_fixedStart = engine.time().fixedTime();
            m_instructionsStart = m_instructions.Read();
        } else if (m_levelFrames > kWarmupFrames) {
            if (const engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>()) {
                m_drawCalls.push_back(renderer->stats().drawCalls);
                m_triangles = renderer->stats().triangles;
                m_overlayPixels = renderer->stats().overlayBlendedPixels;
            }
            Take(engine);
            // A slow level may reach the run's end first; the frames measured until then count.
            if (m_frames == m_run.frames && m_run.screenshotAt <= 0.0) {
                Finish(engine);
            }
        }
        if (const engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>()) {
            m_level = renderer->quality().level();
        }
    }

    /// Where figures go while the game's own output goes nowhere.
    void SetReportFd(int fd) { m_reportFd = fd; }

    /// Prints the figures as `key value` lines for the parent.
    void Report() const {
        if (m_run.home) {
            return;
        }
        if (m_frames < kLeastFrames) {
            std::printf("incomplete %d\n", m_frames);
            return;
        }
        if (m_firstLevelFrame > 0.0) {
            std::printf("startup %.4f\n", m_firstLevelFrame - m_run.startedAt);
        }
        std::printf("level %d\n", m_level);
        std::printf("cpu_ms %.3f\n", m_cpuMs / m_frames);
        std::printf("wall_ms %.3f\n", m_wallMs / m_frames);
        std::printf("cpu_percent %.1f\n", 100.0 * m_cpuMs / m_wallMs);
        std::vector<int> calls = m_drawCalls;
        std::nth_element(calls.begin(), calls.begin() + static_cast<long>(calls.size() / 2), calls.end());
        std::printf("draw_calls %d\n", calls.empty() ? 0 : calls[calls.size() / 2]);
        std::printf("triangles %d\n", m_triangles);
        std::printf("overlay_pixels %lld\n", static_cast<long long>(m_overlayPixels));
        std::printf("rss %.1f\n", m_peakRss > 0.0 ? m_peakRss : PeakRssMiB());
        if (m_instructionsPerStep > 0) {
            std::printf("instructions_per_step %.0f\n", m_instructionsPerStep);
        }
    }

private:
    /// A scene's first frame is presented before its objects have drawn anything (a black screen); start-up
    /// lasts until the first frame that shows the scene.
    static bool Drew(engine::Engine& engine) {
        const engine::Renderer* renderer = engine.GetSubsystem<engine::Renderer>();
        return renderer && renderer->stats().drawCalls > 0;
    }

    void Take(engine::Engine& engine) {
        ++m_frames;
        m_cpuMs = ProcessCpuMs() - m_cpuStart;
        m_wallMs = (MonotonicSeconds() - m_wallStart) * 1e3;
        const double steps = (engine.time().fixedTime() - m_fixedStart) / engine.time().fixedDeltaTime();
        const long long instructions = m_instructions.Read();
        if (m_run.headless && instructions > 0 && m_instructionsStart >= 0 && steps > 0.5) {
            m_instructionsPerStep = static_cast<double>(instructions - m_instructionsStart) / steps;
        }
    }

    void Finish(engine::Engine& engine) {
        // Read before the screenshot: reading the frame back and encoding it are no part of a level.
        m_peakRss = PeakRssMiB();
        if (!m_run.screenshot.empty()) {
            if (auto* renderer = engine.GetSubsystem<engine::Renderer>()) {
                renderer->SaveScreenshot(m_run.screenshot);
            }
        }
        m_done = true;
        engine.application().Quit();
    }

    ChildRun m_run;
    InstructionCounter m_instructions;
    static constexpr int kLeastFrames = 10;
    int m_levelFrames = 0;
    int m_frames = 0;
    int m_level = -1;
    bool m_done = false;
    double m_firstLevelFrame = 0.0, m_firstHomeFrame = 0.0;
    double m_levelFixedStart = 0.0;
    int m_reportFd = -1;
    double m_cpuStart = 0.0, m_wallStart = 0.0, m_fixedStart = 0.0;
    long long m_instructionsStart = -1;
    double m_cpuMs = 0.0, m_wallMs = 0.0, m_instructionsPerStep = 0.0;
    double m_peakRss = 0.0;
    std::vector<int> m_drawCalls;
    int m_triangles = 0;
    std::int64_t m_overlayPixels = 0;
};

int RunChild(const ChildRun& run) {
    engine::Log::SetEcho(false);
    char pattern[] = "/tmp/stuntline-level-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        return 1;
    }
    const fs::path data = pattern;
    const fs::path probeInData = data / "machine_probe.json";
    std::error_code ignoredError;
    if (!run.probeRecord.empty()) {
        fs::copy_file(run.probeRecord, probeInData, ignoredError);
    }
    const fs::path recordings = fs::path(STUNTLINE_TEST_DATA_DIR) / "recordings";
    std::ostringstream ignored;
    // The recording was made by a player who had done the tutorial.
    if (game::RunSaveTool({"encode", (recordings / "tutorial_done.json").string(), (data / "Models.bin").string()},
                          ignored, ignored) != 0) {
        std::fprintf(stderr, "level_frame_bench: the save record could not be written\n");
        return 1;
    }
    if (run.ghost) {
        std::error_code failed;
        fs::create_directories(data / "ghosts", failed);
        fs::copy_file(fs::path(STUNTLINE_TEST_DATA_DIR) / "ghosts" / "level01_release.run",
                      data / "ghosts" / "level01.run", failed);
        if (failed) {
            std::fprintf(stderr, "level_frame_bench: the ghost could not be stored: %s\n", failed.message().c_str());
            return 1;
        }
    }
    if (run.quality >= 0) {
        // Stored before the start, as a player's choice is: the rasteriser's threads follow it.
        engine::EngineConfig config;
        config.dataDir = data;
        engine::Preferences prefs(engine::PreferencesFileOf(config));
        prefs.SetInt(game::prefs::kQualityLevel, run.quality);
        if (!prefs.WaitForWrites(std::chrono::seconds(5))) {
            std::fprintf(stderr, "level_frame_bench: the quality level could not be stored\n");
            return 1;
        }
    }
    app::Options options;
    options.dataDir = data;
    options.headless = run.headless;
    options.scene = kLevelScene;
    if (run.home) {
        options.scene = game::SceneLoad::kHomeScene;
    } else {
        options.recording = recordings / "level01.rec";
    }
    if (!run.capped) {
        options.maxFps = 0;
    }
    Measure measure(run);
    std::fflush(stdout);
    // The game's own lines (the run's outcome) are not figures.
    const int saved = dup(STDOUT_FILENO);
    measure.SetReportFd(saved);
    if (FILE* null = std::freopen("/dev/null", "w", stdout); !null) {
        return 1;
    }
    app::RunGame(options, &measure);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    measure.Report();
    std::fflush(stdout);
    if (!run.probeRecord.empty() && fs::exists(probeInData, ignoredError)) {
        fs::copy_file(probeInData, run.probeRecord, fs::copy_options::overwrite_existing, ignoredError);
    }
    fs::remove_all(data);
    return 0;
}

using Figures = std::map<std::string, double>;

/// Starts this program again as a child for one run and reads back its figures.
Figures Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/proc/self/exe", "--child"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--started-at");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%.6f", MonotonicSeconds());
    all.push_back(stamp);
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Figures figures;
    std::istringstream lines(out);
    std::string key;
    double value = 0.0;
    while (lines >> key >> value) {
        figures[key] = value;
    }
    if (figures.count("incomplete")) {
        std::fprintf(stderr, "level_frame_bench: a run ended after %.0f level frames\n", figures["incomplete"]);
    }
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

/// Runs the same child `repeat` times and returns the median of each figure.
Figures Repeated(const std::vector<std::string>& args, int repeat) {
    std::map<std::string, std::vector<double>> all;
    for (int r = 0; r < repeat; ++r) {
        for (const auto& [key, value] : Spawn(args)) {
            all[key].push_back(value);
        }
    }
    Figures medians;
    for (const auto& [key, values] : all) {
        medians[key] = Median(values);
    }
    return medians;
}

void Print(const char* name, const Figures& figures, const char* key, const char* unit, const char* format = "%.2f") {
    const auto it = figures.find(key);
    if (it == figures.end()) {
        std::printf("%s: n/a %s\n", name, unit);
        return;
    }
    std::printf("%s: ", name);
    std::printf(format, it->second);
    std::printf(" %s\n", unit);
}

}

int main(int argc, char** argv) {
    ChildRun child;
    bool isChild = false;
    int repeat = 3;
    std::vector<int> levels = {0, 1, 2, 3, 4, 5, 6, 7};
    std::string screenshotDir;
    bool defaultOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--child") {
            isChild = true;
        } else if (arg == "--quality" && hasValue) {
            child.quality = std::atoi(argv[++i]);
        } else if (arg == "--capped") {
            child.capped = true;
        } else if (arg == "--probe-record" && hasValue) {
            child.probeRecord = argv[++i];
        } else if (arg == "--home") {
            child.home = true;
        } else if (arg == "--headless") {
            child.headless = true;
        } else if (arg == "--ghost") {
            child.ghost = true;
        } else if (arg == "--started-at" && hasValue) {
            child.startedAt = std::atof(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            child.frames = std::max(10, std::atoi(argv[++i]));
        } else if (arg == "--child-screenshot" && hasValue) {
            child.screenshot = argv[++i];
        } else if (arg == "--child-screenshot-at" && hasValue) {
            child.screenshotAt = std::atof(argv[++i]);
        } else if (arg == "--repeat" && hasValue) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--screenshot-dir" && hasValue) {
            screenshotDir = argv[++i];
        } else if (arg == "--default-only") {
            defaultOnly = true;
        } else if (arg == "--levels" && hasValue) {
            levels.clear();
            std::istringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                // "none" (or anything not a number) runs no level on its own.
                if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0]))) {
                    levels.push_back(std::atoi(item.c_str()));
                }
            }
        }
    }
    if (isChild) {
        return RunChild(child);
    }
    // Each figure as soon as it is known: a full run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // No sound card here: OpenAL's null device instead of a failed search for one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string frames = std::to_string(child.frames);

    for (int level : defaultOnly ? std::vector<int>{} : levels) {
        std::vector<std::string> args = {"--quality", std::to_string(level), "--frames", frames};
        if (!screenshotDir.empty()) {
            args.insert(args.end(), {"--child-screenshot", screenshotDir + "/level1_q" + std::to_string(level) + ".png"});
        }
        const Figures f = Repeated(args, repeat);
        const std::string n = std::to_string(level);
        Print(("level_frame_cpu_ms_q" + n).c_str(), f, "cpu_ms", "ms");
        Print(("level_frame_wall_ms_q" + n).c_str(), f, "wall_ms", "ms");
        Print(("draw_calls_q" + n).c_str(), f, "draw_calls", "calls", "%.0f");
        Print(("triangles_q" + n).c_str(), f, "triangles", "triangles", "%.0f");
    }
    // The start-up figures are of a returning start: the first start of a data folder measures the machine
    // and keeps the verdict, as this run does once before them.
    char probeDir[] = "/tmp/stuntline-level-bench-probe-XXXXXX";
    const std::string probeRecord = mkdtemp(probeDir) ? std::string(probeDir) + "/machine_probe.json" : "";
    Spawn({"--home", "--probe-record", probeRecord});
    std::vector<std::string> byDefault = {"--frames", frames, "--probe-record", probeRecord};
    if (!screenshotDir.empty()) {
        byDefault.insert(byDefault.end(), {"--child-screenshot", screenshotDir + "/level1_default.png"});
    }
    const Figures chosen = Repeated(byDefault, repeat);
    Print("default_quality_level", chosen, "level", "level", "%.0f");
    Print("level_frame_cpu_ms_default", chosen, "cpu_ms", "ms");
    Print("level_frame_wall_ms_default", chosen, "wall_ms", "ms");
    Print("startup_first_level_frame_s", chosen, "startup", "s", "%.3f");
    Print("level_peak_rss_mib", chosen, "rss", "MiB", "%.1f");
    Print("ui_overlay_blended_pixels", chosen, "overlay_pixels", "pixels", "%.0f");
    // In pairs, without and with the ghost in turn: the machine's load drifts by more than a ghost costs.
    std::vector<double> ghostMs, ghostShare;
    for (int r = 0; r < repeat; ++r) {
        const Figures without = Spawn({"--frames", frames});
        const Figures with = Spawn({"--ghost", "--frames", frames});
        if (without.count("cpu_ms") && with.count("cpu_ms") && without.at("cpu_ms") > 0.0) {
            ghostMs.push_back(with.at("cpu_ms"));
            ghostShare.push_back(100.0 * (with.at("cpu_ms") / without.at("cpu_ms") - 1.0));
        }
    }
    Figures ghosted;
    if (!ghostMs.empty()) {
        ghosted = {{"cpu_ms", Median(ghostMs)}, {"percent", Median(ghostShare)}};
    }
    Print("level_frame_cpu_ms_ghost", ghosted, "cpu_ms", "ms");
    Print("ghost_frame_cost_percent", ghosted, "percent", "%", "%.1f");
    const Figures home = Repeated({"--home", "--probe-record", probeRecord}, repeat);
    fs::remove_all(probeDir);
    Print("startup_first_home_frame_s", home, "home_startup", "s", "%.3f");
    if (defaultOnly) {
        return 0;
    }
    const Figures capped = Repeated({"--capped", "--frames", frames}, repeat);
    Print("capped_cpu_percent", capped, "cpu_percent", "%", "%.0f");
    Print("capped_frame_wall_ms", capped, "wall_ms", "ms");
    const Figures headless = Repeated({"--headless", "--frames", frames}, repeat);
    Print("headless_instructions_per_step", headless, "instructions_per_step", "instructions", "%.0f");
    return 0;
}
