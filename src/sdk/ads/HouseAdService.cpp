/*
 * Serves rewarded ads from one local prefab. A load answers before it returns, either with an ad
 * object or with an error, and showing that ad instantiates the prefab and hooks its events to the
 * player found on it. The player's callbacks share ownership of the ad, so the caller may let go
 * of it while it is on screen.
 */
#include "sdk/ads/HouseAdService.h"

#include "engine/core/Engine.h"
#include "sdk/ads/HouseAdPlayer.h"

namespace sdk::ads {

namespace {

// Must be owned by a shared_ptr, as Show calls shared_from_this.
class HouseRewardedAd : public RewardedAd, public std::enable_shared_from_this<HouseRewardedAd> {
public:
    HouseRewardedAd(engine::Engine& engine, engine::PrefabRef prefab, std::string adUnitId)
        : m_engine(engine), m_prefab(std::move(prefab)), m_adUnitId(std::move(adUnitId)) {}

    // An ad is good for one showing; Destroy rules it out as well.
    bool CanShowAd() const override { return m_prefab && !m_shown && !m_destroyed; }

    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        if (!CanShowAd()) {
            return;
        }
        // Set before the prefab is instantiated, so a failed showing uses the ad up too.
        m_shown = true;
        engine::GameObject* shown =
            m_engine.Instantiate(m_prefab, {0.0f, 0.0f, 0.0f}, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        HouseAdPlayer* player = shown ? shown->GetComponent<HouseAdPlayer>() : nullptr;
        if (!player) {
            if (shown) {
                m_engine.Destroy(*shown);
            }
            Fire(OnAdFullScreenContentFailed, AdError{"the house ad has no player"});
            return;
        }
        // A scene loaded while the ad is up (none should be) must not take the ad with it.
        m_engine.DontDestroyOnLoad(*shown);
        // The player outlives nothing it calls: the ad stays alive until its closing event has run.
        std::shared_ptr<HouseRewardedAd> self = shared_from_this();
        // Destroy called while the ad is up withholds the reward; the closing event is still sent.
        player->onEarned = [self, earned = std::move(onUserEarnedReward)] {
            if (!self->m_destroyed && earned) {
                earned(Reward{"Reward", 1.0});
            }
        };
        player->onClosed = [self] { self->Fire(self->OnAdFullScreenContentClosed); };
        Fire(OnAdImpressionRecorded);
        Fire(OnAdFullScreenContentOpened);
    }

    void Destroy() override { m_destroyed = true; }

    std::string GetResponseInfo() const override { return "house ad '" + m_adUnitId + "' from " + HouseAdService::kPrefab; }

private:
    template <class Handler, class... Args>
    void Fire(const Handler& handler, Args&&... args) {
        if (handler) {
            // Calling a copy lets a handler replace or clear its own event without destroying the
            // function that is running.
            Handler copy = handler;
            copy(std::forward<Args>(args)...);
        }
    }

    engine::Engine& m_engine;
    engine::PrefabRef m_prefab;
    std::string m_adUnitId;
    bool m_shown = false;
    bool m_destroyed = false;
};

}

void HouseAdService::Initialize(std::function<void()> onInitialized) {
    if (onInitialized) {
        onInitialized();
    }
}

void HouseAdService::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    engine::PrefabRef prefab = m_engine.prefabs().Load(kPrefab);
    if (!prefab) {
        // The callback is called unchecked here and below, so it must not be empty.
        onLoaded(nullptr, AdError{std::string("the house ad ") + kPrefab + " cannot be read"});
        return;
    }
    onLoaded(std::make_shared<HouseRewardedAd>(m_engine, std::move(prefab), adUnitId), std::nullopt);
}

}
