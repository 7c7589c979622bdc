/*
 * Tests how the game starts: RunGame with and without a window, the quality level it begins at,
 * the frame cap and the early guess about cheap levels. The two RunGame tests pass a StartWatch,
 * which the loop calls back and whose fields are read after the run. The quality tests build an
 * engine directly, or ask about the preferences file before an engine exists. Each test that needs
 * files gets its own temporary directory, so stored preferences do not leak from one to another.
 */
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/MainLoop.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/run/SceneLoad.h"
#include "game/state/PrefKeys.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

/// What a windowed start looked like from outside the loop.
class StartWatch : public app::LoopObserver {
public:
    // Records what the engine was set up with, before the frames are counted. The optional
    // headless stays empty if this is not called, which the tests assert on before they read the
    // rest.
    void EngineReady(engine::Engine& engine) override {
        headless = engine.config().headless;
        const auto* renderer = engine.GetSubsystem<engine::Renderer>();
        const auto* ui = engine.GetSubsystem<engine::ui::UiSystem>();
        subsystemsReady = engine.GetSubsystem<engine::PhysicsWorld>() && engine.GetSubsystem<engine::TweenSystem>() &&
                          engine.GetSubsystem<engine::AudioSystem>() && ui && renderer;
        nullRenderer = renderer && renderer->isNull();
    }
    // Counts the frames and looks for one in which the home scene is active, the renderer has made
    // draw calls and the interface has commands to draw. Both results stay true once set, so the
    // first frames may still be incomplete.
    void FramePresented(engine::Engine& engine, int /*frame*/) override {
        ++frames;
        const engine::Scene* scene = engine.scenes().activeScene();
        const auto* renderer = engine.GetSubsystem<engine::Renderer>();
        const auto* ui = engine.GetSubsystem<engine::ui::UiSystem>();
        if (scene && scene->buildIndex() == game::SceneLoad::kHomeScene && renderer && ui &&
            renderer->stats().drawCalls > 0 && !ui->drawList().commands.empty()) {
            homeShown = true;
            // The renderer was handed the interface's list: the overlay blended its panels over the scene.
            interfaceDrawn = interfaceDrawn || renderer->stats().overlayBlendedPixels > 0;
        }
    }

    std::optional<bool> headless;
    bool subsystemsReady = false;
    bool nullRenderer = false;
    bool homeShown = false;
    bool interfaceDrawn = false;
    int frames = 0;
};

// Six frames end the run by themselves, and a cap of 0 leaves them unpaced so the test does not
// wait for a display rate.
app::Options HomeForAFewFrames(const std::filesystem::path& dataDir) {
    app::Options options;
    options.dataDir = dataDir;
    options.scene = game::SceneLoad::kHomeScene;
    options.frames = 6;
    options.maxFps = 0;
    return options;
}

// The engine is set up on another thread while the window opens; by the time the loop first looks, all of
// it is there and home draws its scene and its interface.
TEST(MainLoopTest, AWindowedStartHasEverySubsystemReadyAndShowsHome) {
    testing_support::TempDir dir;
    StartWatch watch;
    EXPECT_EQ(app::RunGame(HomeForAFewFrames(dir.path()), &watch), 0);
    ASSERT_TRUE(watch.headless.has_value());
    // RunGame carries on headless where no window opens, so its exit code is still 0 there and the
    // checks on drawing would mean nothing.
    if (*watch.headless) {
        GTEST_SKIP() << "no window can be opened here";
    }
    EXPECT_TRUE(watch.subsystemsReady);
    EXPECT_FALSE(watch.nullRenderer);
    EXPECT_TRUE(watch.homeShown);
    EXPECT_TRUE(watch.interfaceDrawn);
    EXPECT_EQ(watch.frames, 6);
}

// The engine set up beside the window plays sound for it; when no window opens the game runs headless, so
// it is set up again silent, and the run goes on.
TEST(MainLoopTest, AWindowThatDoesNotOpenLeavesAWorkingHeadlessGame) {
    testing_support::TempDir dir;
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    StartWatch watch;
    const int code = app::RunGame(HomeForAFewFrames(dir.path()), &watch);
    // Restored before the first check, so that a failed ASSERT, which leaves the test at once,
    // cannot pass the made-up driver on to later tests.
    if (saved) {
        setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(watch.headless.has_value());
    // A renderer that is not null means a window did open, so the fallback was not exercised.
    if (!watch.nullRenderer) {
        GTEST_SKIP() << "a window opened all the same: SDL's video was started earlier in this process";
    }
    EXPECT_TRUE(*watch.headless) << "the engine was set up for a window that never opened";
    EXPECT_TRUE(watch.subsystemsReady);
    EXPECT_EQ(watch.frames, 6);
}

TEST(MainLoopTest, TheStoredQualityLevelWinsOverTheOneChosenForTheMachine) {
    // Declared before the engine, so the directory outlives the engine that uses it.
    testing_support::TempDir dir;
    engine::EngineConfig config;
    config.dataDir = dir.path();
    config.headless = true;
    engine::Engine engine(config);
    app::AddSubsystems(engine);
    auto* renderer = engine.GetSubsystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // What a renderer that measured a slow machine chooses.
    renderer->quality().SetDefaultLevel(1);
    EXPECT_EQ(app::StartQualityLevel(engine), 1) << "a new player starts at the machine's level";
    engine.preferences().SetInt(game::prefs::kQualityLevel, 4);
    EXPECT_EQ(app::StartQualityLevel(engine), 4);
    // 0 is a real stored level and must not be taken for nothing stored, which would give 1 here.
    engine.preferences().SetInt(game::prefs::kQualityLevel, 0);
    EXPECT_EQ(app::StartQualityLevel(engine), 0);
    engine.preferences().SetInt(game::prefs::kQualityLevel, 11);
    EXPECT_EQ(app::StartQualityLevel(engine), 7) << "out of range: the top level, as the game's presets do";
    engine.Shutdown();
}

TEST(MainLoopTest, TheFrameCapIsSetOnTheCommandLine) {
    // An unset cap and a cap of 0 mean different things, so the option has to keep them apart.
    EXPECT_FALSE(app::ParseCommandLine({}).options.maxFps.has_value()) << "unset: the display's rate";
    EXPECT_EQ(app::ParseCommandLine({"--max-fps", "30"}).options.maxFps, 30);
    EXPECT_EQ(app::ParseCommandLine({"--max-fps", "0"}).options.maxFps, 0) << "0 runs unpaced";
    EXPECT_NE(app::ParseCommandLine({"--max-fps", "fast"}).error, "");
    EXPECT_NE(app::ParseCommandLine({"--max-fps", "-5"}).error, "");
}

}

// llvmpipe's thread count is fixed when the window's context is made, before the engine reads the
// preferences: the game reads the stored level first, and it must come to the level the game starts at.
TEST(MainLoopTest, TheRasteriserThreadsFollowTheLevelTheGameWillStartAt) {
    // One stored level, or none, and whether the game should then start at a level with vertex
    // lighting, which is what counts as cheap here.
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool cheap;
    };
    // The line runs between 2 and 3. The stored 11 counts as the top level 7 and so is not cheap,
    // and -1 is not cheap either.
    const Case cases[] = {{"nothing stored", std::nullopt, true}, {"the lowest", 0, true}, {"Medium", 2, true},
                          {"High", 3, false},                     {"the top", 7, false},  {"out of range", 11, false},
                          {"below range", -1, false}};
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        engine::EngineConfig config;
        config.dataDir = dir.path();
        config.headless = true;
        if (c.stored) {
            // Written through a separate Preferences object that is gone before the question is
            // asked, and the wait makes sure the value has reached the file by then.
            engine::Preferences prefs(engine::PreferencesFileOf(config));
            prefs.SetInt(game::prefs::kQualityLevel, *c.stored);
            ASSERT_TRUE(prefs.WaitForWrites(std::chrono::seconds(5)));
        }
        // Asked with nothing but the config, as no engine exists yet at this point.
        EXPECT_EQ(app::StartsAtACheapLevel(config), c.cheap) << c.what;
        engine::Engine engine(config);
        app::AddSubsystems(engine);
        // Stands for a slow machine's choice. It decides the level just in the case with nothing
        // stored, where level 1 must agree with the early answer of cheap.
        engine.GetSubsystem<engine::Renderer>()->quality().SetDefaultLevel(1);
        // The early answer is compared with the level the engine really settles on, so the two
        // ways of reading the preference cannot drift apart unnoticed.
        EXPECT_EQ(engine::QualitySettings::Preset(app::StartQualityLevel(engine)).vertexLighting, c.cheap)
            << c.what << ": the game starts at another kind of level";
        engine.Shutdown();
    }
}

TEST(MainLoopTest, ADamagedPreferenceFileStartsTheThreadsAtACheapLevelAndKeepsTheFileAside) {
    testing_support::TempDir dir;
    engine::EngineConfig config;
    config.dataDir = dir.path();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read.
    std::ofstream(engine::PreferencesFileOf(config)) << "not a database at all, just text";
    EXPECT_TRUE(app::StartsAtACheapLevel(config));
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // Adds 1 for each file name that contains .damaged-; the damaged file must be kept once,
        // neither deleted nor copied twice.
        setAside += entry.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_EQ(setAside, 1);
}
