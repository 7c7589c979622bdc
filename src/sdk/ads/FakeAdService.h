#pragma once

#include "sdk/ads/AdService.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::ads {

/// A rewarded ad that a test drives: it is shown when the test says it can be, and fires the events the
/// test asks for.
class FakeRewardedAd : public RewardedAd {
public:
    bool canShow = true;
    bool shown = false;
    bool destroyed = false;
    std::string responseInfo = "fake response";

    bool CanShowAd() const override { return canShow && !destroyed; }
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override;
    void Destroy() override { destroyed = true; }
    std::string GetResponseInfo() const override { return responseInfo; }

    /// The player watched to the end: the earned-reward callback, then the closing event.
    void WatchAndClose();
    /// The player closed early: only the closing event.
    void Close();
    void FailToOpen(const std::string& error);

private:
    std::function<void(const Reward&)> m_onEarned;
};

/// A scriptable ad service for tests: each load answers at once with an ad, or fails with the scripted
/// error; initialisation completes at once unless held back.
class FakeAdService : public AdService {
public:
    /// Load answers in order; when the queue is empty every load succeeds.
    std::deque<std::optional<std::string>> loadErrors;
    /// Whether a freshly loaded ad can be shown.
    bool adsCanShow = true;
    /// Initialisation waits for CompleteInitialize().
    bool holdInitialize = false;

    int loadCount = 0;
    bool pauseOnBackground = false;
    /// Every ad handed out, the last one being the manager's current ad.
    std::vector<std::shared_ptr<FakeRewardedAd>> ads;
    std::vector<std::string> adUnitIds;

    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void Initialize(std::function<void()> onInitialized) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) override;
    void CompleteInitialize();

    /// The last ad handed out, or null.
    FakeRewardedAd* lastAd() const { return ads.empty() ? nullptr : ads.back().get(); }

private:
    std::function<void()> m_onInitialized;
};

}
