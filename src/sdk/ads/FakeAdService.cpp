/*
 * Plays the part of an ad service by calling the stored handlers directly, inside the test's own
 * calls. LoadRewardedAd hands out an ad, Show stores the reward handler, and a later
 * WatchAndClose, Close or FailToOpen fires the ending.
 */
#include "sdk/ads/FakeAdService.h"

namespace sdk::ads {

void FakeRewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    shown = true;
    m_onEarned = std::move(onUserEarnedReward);
    if (OnAdFullScreenContentOpened) {
        OnAdFullScreenContentOpened();
    }
}

void FakeRewardedAd::WatchAndClose() {
    if (m_onEarned) {
        m_onEarned(Reward{"Reward", 1.0});
    }
    Close();
}

void FakeRewardedAd::Close() {
    if (OnAdFullScreenContentClosed) {
        OnAdFullScreenContentClosed();
    }
}

void FakeRewardedAd::FailToOpen(const std::string& error) {
    if (OnAdFullScreenContentFailed) {
        OnAdFullScreenContentFailed(AdError{error});
    }
}

void FakeAdService::Initialize(std::function<void()> onInitialized) {
    m_onInitialized = std::move(onInitialized);
    if (!holdInitialize) {
        CompleteInitialize();
    }
}

void FakeAdService::CompleteInitialize() {
    // Emptied before the call, so a second CompleteInitialize, even from inside done, does not
    // report twice.
    if (auto done = std::move(m_onInitialized)) {
        m_onInitialized = nullptr;
        done();
    }
}

void FakeAdService::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    ++loadCount;
    adUnitIds.push_back(adUnitId);
    std::optional<std::string> error;
    // An entry without a value is a scripted success: a queue of "x", nullopt, "y" fails the first
    // and third loads.
    if (!loadErrors.empty()) {
        error = loadErrors.front();
        loadErrors.pop_front();
    }
    if (error) {
        onLoaded(nullptr, AdError{*error});
        return;
    }
    auto ad = std::make_shared<FakeRewardedAd>();
    ad->canShow = adsCanShow;
    // Recorded before the callback so that lastAd already returns this ad inside it.
    ads.push_back(ad);
    onLoaded(ad, std::nullopt);
}

}
