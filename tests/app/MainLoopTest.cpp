#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/MainLoop.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/state/PrefKeys.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(MainLoopTest, TheStoredQualityLevelWinsOverTheOneChosenForTheMachine) {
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
    engine.preferences().SetInt(game::prefs::kQualityLevel, 0);
    EXPECT_EQ(app::StartQualityLevel(engine), 0);
    engine.preferences().SetInt(game::prefs::kQualityLevel, 11);
    EXPECT_EQ(app::StartQualityLevel(engine), 7) << "out of range: the top level, as the game's presets do";
    engine.Shutdown();
}

TEST(MainLoopTest, TheFrameCapIsSetOnTheCommandLine) {
    EXPECT_FALSE(app::ParseCommandLine({}).options.maxFps.has_value()) << "unset: the display's rate";
    EXPECT_EQ(app::ParseCommandLine({"--max-fps", "30"}).options.maxFps, 30);
    EXPECT_EQ(app::ParseCommandLine({"--max-fps", "0"}).options.maxFps, 0) << "0 runs unpaced";
    EXPECT_NE(app::ParseCommandLine({"--max-fps", "fast"}).error, "");
    EXPECT_NE(app::ParseCommandLine({"--max-fps", "-5"}).error, "");
}

}
