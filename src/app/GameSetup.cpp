#include "app/GameSetup.h"

#include <cstdlib>

namespace app {

std::filesystem::path DefaultAssetsDir() {
    if (const char* fromEnv = std::getenv("STUNTLINE_ASSETS"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    return STUNTLINE_DEFAULT_ASSETS_DIR;
}

void RegisterComponents(engine::ComponentRegistry& /*registry*/) {}

void AddSubsystems(engine::Engine& /*engine*/) {}

}
