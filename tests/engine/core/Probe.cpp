/*
 * Builds the engine for a test, headless and with a fixed seed, on a randomly named data folder,
 * and takes it down again.
 */
#include "Probe.h"

#include "TempDir.h"

#include <random>

EngineFixture::EngineFixture() {
    std::random_device device;
    dataDir = std::filesystem::temp_directory_path() / ("stuntline-core-" + std::to_string(device()));
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = testing_support::TestDataDir();
    config.headless = true;
    config.seed = 7;
    engine = std::make_unique<engine::Engine>(config);
    engine->registry().Register<Probe>("Probe");
    Probe::journal = &moments;
}

EngineFixture::~EngineFixture() {
    // The engine goes first: a Probe called during its shutdown still finds the journal, and the
    // folder is not deleted under a running engine.
    engine.reset();
    Probe::journal = nullptr;
    std::filesystem::remove_all(dataDir);
}
