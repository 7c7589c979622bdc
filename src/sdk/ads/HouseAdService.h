#pragma once

#include "sdk/ads/AdService.h"

#include <string>

namespace engine {
class Engine;
}

namespace sdk::ads {

/// The desktop's ad service: every ad is the game's own house ad (assets/prefabs/services/house_ad.json),
/// shown full-screen over the game with the engine's interface. Loads fail only when that prefab cannot
/// be read.
class HouseAdService : public AdService {
public:
    static constexpr const char* kPrefab = "prefabs/services/house_ad.json";

    explicit HouseAdService(engine::Engine& engine) : m_engine(engine) {}

    void SetiOSAppPauseOnBackground(bool) override {}
    void Initialize(std::function<void()> onInitialized) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) override;

private:
    engine::Engine& m_engine;
};

}
