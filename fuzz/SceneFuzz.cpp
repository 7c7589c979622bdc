// A scene file as the loader reads it, in the whole headless game with every component type registered and
// the real assets for prefabs: any text loads (with errors logged) and unloads without a crash.
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

struct World {
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
};

World& TheWorld() {
    static World world = [] {
        World w;
        w.folder = std::filesystem::temp_directory_path() / ("stuntline-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(w.folder / "data");
        engine::EngineConfig config;
        config.dataDir = w.folder / "data";
        config.assetsDir = STUNTLINE_FUZZ_ASSETS_DIR;
        config.headless = true;
        config.seed = 1;
        w.engine = std::make_unique<engine::Engine>(config);
        app::RegisterComponents(w.engine->registry());
        app::AddSubsystems(*w.engine);
        return w;
    }();
    return world;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    TheWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = TheWorld();
    const std::filesystem::path file = world.folder / "fuzzed.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    world.engine->scenes().LoadSceneFile(file);
    // Loading the next file unloads this one; an empty scene keeps the engine small between inputs.
    std::ofstream(file, std::ios::trunc) << R"({"format":1,"objects":[]})";
    world.engine->scenes().LoadSceneFile(file);
    return 0;
}
