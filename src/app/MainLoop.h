#pragma once

#include "app/CommandLine.h"

namespace engine {
class Engine;
struct EngineConfig;
}

namespace app {

/// Watches the main loop from outside it (benchmarks): told once the engine is built, before the first
/// scene loads and before the stored quality level is applied, and after every frame is presented.
class LoopObserver {
public:
    virtual ~LoopObserver() = default;
    virtual void EngineReady(engine::Engine& /*engine*/) {}
    virtual void FramePresented(engine::Engine& /*engine*/, int /*frame*/) {}
};

/// Whether the game will start at a level lit per vertex, as the stored preferences say before the
/// engine opens them (llvmpipe takes its thread count when the window's context is made). Without a
/// stored level a software rasteriser starts at one of those.
bool StartsAtACheapLevel(const engine::EngineConfig& config);

/// The quality level to start at: a stored one in 0..7 wins, any other stored value is the top level,
/// and with none stored the level the renderer chose for this machine.
int StartQualityLevel(engine::Engine& engine);

/// Builds the engine for the command line's options, runs frames until the player quits or a stop flag
/// is reached, and shuts down. Returns the process's exit code.
int RunGame(const Options& options, LoopObserver* observer = nullptr);

}
