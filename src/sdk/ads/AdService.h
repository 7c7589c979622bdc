#pragma once

#include "engine/core/Subsystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk::ads {

/// An advertising service's error, as the service renders it.
struct AdError {
    std::string message;
};

/// What an ad request asks for; the game only ever sends the default one.
struct AdRequest {};

/// What the service says the player earned by watching; the game pays its own rewards instead.
struct Reward {
    std::string type;
    double amount = 0.0;
};

/// One loaded rewarded ad. The service calls its event handlers on the engine's main thread, each once per
/// event.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    /// The ad is ready to be shown now.
    virtual bool CanShowAd() const = 0;
    /// Displays the ad full-screen; its events follow.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
    /// Releases the ad; no event follows.
    virtual void Destroy() = 0;
    /// A text describing the ad response, for the log.
    virtual std::string GetResponseInfo() const = 0;

    /// The value, in millionths of the currency, and the ISO 4217 currency code.
    std::function<void(std::int64_t value, const std::string& currencyCode)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

/// A rewarded-ad service: started once, then asked for ads one at a time.
class AdService {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

    virtual ~AdService() = default;

    /// On platforms that need it, the application is paused while a full-screen ad is displayed.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    /// `onInitialized` comes once, on the main thread, when the service is ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// `onLoaded` comes once, on the main thread, with the ad or with no ad and an error.
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) = 0;
};

/// Holds the engine's one ad service, so that the game finds it through the engine and a test can put a
/// scripted one in its place. Reports of the service reach the main thread at the start of a frame.
class AdServiceHost : public engine::Subsystem {
public:
    explicit AdServiceHost(std::unique_ptr<AdService> service) : m_service(std::move(service)) {}

    /// Null when no service was given.
    AdService* service() const { return m_service.get(); }
    void SetService(std::unique_ptr<AdService> service) { m_service = std::move(service); }

private:
    std::unique_ptr<AdService> m_service;
};

}
