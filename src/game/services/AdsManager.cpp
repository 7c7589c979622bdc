/*
 * Runs one rewarded ad at a time through a cycle: load, wait for a request, show with the game
 * frozen and muted, then pay, restore and load the next. A request raises a static pending flag
 * before showing; the reward callback only sets m_earned, and the closing event combines the two
 * to pay. Callbacks may arrive after the component is gone, so those that use it carry a weak
 * lifetime token and test it first. A failed load comes back through a delayed coroutine.
 */
#include "game/services/AdsManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/LevelManager.h"
#include "game/run/OptionalRefs.h"
#include "game/services/ExtraSpin.h"
#include "sdk/ads/AdService.h"

#include <algorithm>

namespace game {

// Statics outlive any one engine, so a fresh start in the same process needs them cleared by hand.
// The manager itself is not destroyed here.
void ResetAdsState() {
    AdsManager::Instance = nullptr;
    AdsManager::IsContinueVideo = false;
    AdsManager::Isx3Video = false;
    AdsManager::IsSpinVideo = false;
}

void AdsManager::Describe(engine::TypeBuilder<AdsManager>& type) {
    type.Field("rewardedAdId", &AdsManager::rewardedAdId)
        .Field("InternetCheck", &AdsManager::InternetCheck)
        .Field("NoVideoNotice", &AdsManager::NoVideoNotice)
        .Field("NoVideoText", &AdsManager::NoVideoText)
        .Field("noVideoSeconds", &AdsManager::noVideoSeconds)
        .Field("loadRetryDelays", &AdsManager::loadRetryDelays)
        .Method("RequestContinueRewardAd", &AdsManager::RequestContinueRewardAd)
        .Method("RequestX3RewardAd", &AdsManager::RequestX3RewardAd)
        .Method("RequestSpinRewardAd", &AdsManager::RequestSpinRewardAd);
}

void AdsManager::Awake() {
    if (Instance && Instance != this) {
        // The mark makes Start and the ad clean-up in OnDestroy skip a copy that is already on its
        // way out.
        m_removed = true;
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    if (m_removed) {
        return;
    }
    sdk::ads::AdService* service = Service();
    if (!service) {
        engine::Log::Warning("AdsManager: the engine has no ad service; rewarded ads are off");
        return;
    }
    service->SetiOSAppPauseOnBackground(true);
    std::weak_ptr<void> alive = lifetime();
    // The first load starts from the callback, so it goes out only once the service has reported
    // back.
    service->Initialize([this, alive] {
        if (!alive.expired()) {
            RequestRewardAd();
        }
    });
}

void AdsManager::OnDestroy() {
    if (rewardedAd && !m_removed) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    // A removed copy must not clear the pointer to the surviving manager.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Looks the service up on each call instead of keeping a pointer. Null means no host or a host
// without a service, so callers must test the result.
sdk::ads::AdService* AdsManager::Service() const {
    auto* host = engine().GetSubsystem<sdk::ads::AdServiceHost>();
    return host ? host->service() : nullptr;
}

void AdsManager::RequestRewardAd() {
    sdk::ads::AdService* service = Service();
    if (!service) {
        return;
    }
    // The old ad goes before the new load starts. Until the callback stores a new one, rewardedAd
    // is null and requests end in the no-video notice.
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    engine::Log::Info("Loading the rewarded ad.");
    std::weak_ptr<void> alive = lifetime();
    service->LoadRewardedAd(rewardedAdId, sdk::ads::AdRequest{},
                            [this, alive](std::shared_ptr<sdk::ads::RewardedAd> ad,
                                          std::optional<sdk::ads::AdError> error) {
                                if (alive.expired()) {
                                    // Nobody is left to own an ad that arrives this late, so it is
                                    // destroyed at once.
                                    if (ad) {
                                        ad->Destroy();
                                    }
                                    return;
                                }
                                if (!ad || error) {
                                    engine::Log::Error("Rewarded ad failed to load an ad with error : " +
                                                       (error ? error->message : std::string()));
                                    RetryLoadLater();
                                    return;
                                }
                                // One good load takes the waiting time back to the first delay.
                                m_failedLoads = 0;
                                engine::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo());
                                rewardedAd = std::move(ad);
                                AttachHandlers(*rewardedAd);
                            });
}

void AdsManager::RetryLoadLater() {
    // Without a new try the ads would stay off until the next start; each failure in a row waits longer.
    if (loadRetryDelays.empty()) {
        return;
    }
    // With delays of 5, 30 and 120 seconds, four failures in a row give steps 0, 1, 2 and 2, so
    // the wait settles at 120. The empty test above keeps size() - 1 from wrapping around.
    const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(m_failedLoads), loadRetryDelays.size() - 1);
    ++m_failedLoads;
    // Stopping the earlier wait first keeps two retries from running side by side.
    StopCoroutine(m_retry);
    m_retry = StartCoroutine(RetryLoad(loadRetryDelays[step]));
}

engine::Routine AdsManager::RetryLoad(float seconds) {
    // Real time: a frozen game (time scale 0) still gets its ads back.
    co_await engine::WaitForSecondsRealtime(seconds);
    RequestRewardAd();
}

// Closing pays and then restores the game; a failure to open restores it without paying. The
// handlers that only log capture nothing, so they need no lifetime test.
void AdsManager::AttachHandlers(sdk::ads::RewardedAd& ad) {
    std::weak_ptr<void> alive = lifetime();
    ad.OnAdPaid = [](std::int64_t value, const std::string& currency) {
        engine::Log::Info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
    };
    ad.OnAdImpressionRecorded = [] { engine::Log::Info("Rewarded ad recorded an impression."); };
    ad.OnAdClicked = [] { engine::Log::Info("Rewarded ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] { engine::Log::Info("Rewarded ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed = [this, alive] {
        if (!alive.expired()) {
            PayOut();
            Restore();
        }
    };
    ad.OnAdFullScreenContentFailed = [this, alive](const sdk::ads::AdError& error) {
        if (alive.expired()) {
            return;
        }
        Restore();
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " + error.message);
    };
}

void AdsManager::RequestContinueRewardAd() {
    Request(IsContinueVideo);
}

void AdsManager::RequestX3RewardAd() {
    Request(Isx3Video);
}

void AdsManager::RequestSpinRewardAd() {
    Request(IsSpinVideo);
}

// Takes the flag by reference so that the three public requests share one path. An unreachable
// network ends the request before the flag is raised. Otherwise the flag goes up before the ad is
// shown, because the closing event reads it to choose the reward.
void AdsManager::Request(bool& pendingFlag) {
    if (engine().application().internetReachability() == engine::NetworkReachability::NotReachable) {
        SetObjectActive(InternetCheck, true);
        return;
    }
    pendingFlag = true;
    if (!ShowRewardAd()) {
        // A pending flag left set would be paid by a later ad bought for another reward.
        pendingFlag = false;
        ShowNoVideo();
    }
}

bool AdsManager::ShowRewardAd() {
    // Returning here, before fade, sound or time are touched, leaves the caller nothing to undo.
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        return false;
    }
    if (LevelManager::Instanse) {
        LevelManager::Instanse->FadeIn();
    }
    SetVolume(0.0f);
    engine().time().SetTimeScale(0.0f);
    // Keep the ad alive through its own events, which may replace rewardedAd.
    std::shared_ptr<sdk::ads::RewardedAd> ad = rewardedAd;
    // Cleared before Show, so a reward left over from an earlier ad cannot count for this one.
    m_earned = false;
    std::weak_ptr<void> alive = lifetime();
    ad->Show([this, alive](const sdk::ads::Reward&) {
        if (!alive.expired()) {
            m_earned = true;
        }
    });
    return true;
}

void AdsManager::PayOut() {
    // An ad closed before it has played pays nothing; its requests are dropped like the paid ones.
    const bool earned = m_earned;
    m_earned = false;
    if (earned && IsContinueVideo) {
        const engine::Scene* scene = engine().scenes().activeScene();
        // The scene is reloaded by its index, so without one the continue is logged as an error
        // and not paid.
        if (scene && scene->buildIndex() >= 0) {
            engine().scenes().LoadScene(scene->buildIndex());
        } else {
            engine::Log::Error("AdsManager: the active scene has no build index to load again");
        }
    }
    if (earned && IsSpinVideo) {
        // The wheel is found by object name and called through the ExtraSpin interface, so this
        // code does not depend on the wheel's own class.
        if (engine::GameObject* wheel = engine().Find("FortuneWheel")) {
            if (auto* spin = wheel->GetComponent<ExtraSpin>()) {
                spin->OnClickSpin();
            }
        }
    }
    if (earned && Isx3Video) {
        if (auto* manage = FindTagged<GameManage>(engine(), "Canvas")) {
            manage->X3Reward();
        }
    }
    // The flags drop even when the wheel or the canvas was not found, so an unpaid reward does not
    // carry over to the next ad.
    IsContinueVideo = false;
    IsSpinVideo = false;
    Isx3Video = false;
}

// Reverses the steps of ShowRewardAd and starts loading the replacement ad. Volume and time scale
// are set to 1, not to the values they had before the ad.
void AdsManager::Restore() {
    if (LevelManager::Instanse) {
        LevelManager::Instanse->FadeOut();
    }
    SetVolume(1.0f);
    engine().time().SetTimeScale(1.0f);
    RequestRewardAd();
}

void AdsManager::SetVolume(float volume) {
    if (auto* audio = engine().GetSubsystem<engine::AudioSystem>()) {
        audio->SetVolume(volume);
    }
}

void AdsManager::ShowNoVideo() {
    engine::Log::Info(std::string("AdsManager: ") + kNoVideoText);
    SetLabel(NoVideoText, kNoVideoText);
    SetObjectActive(NoVideoNotice, true);
    // A repeated request gets the full time again. With 2.5 seconds, a second request at 2.0 keeps
    // the notice until 4.5, where the old timer would have hidden it at 2.5.
    StopCoroutine(m_noVideoHide);
    m_noVideoHide = StartCoroutine(HideNoVideo(noVideoSeconds));
}

// Counts real time, so the notice also goes away while the time scale is zero.
engine::Routine AdsManager::HideNoVideo(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    SetObjectActive(NoVideoNotice, false);
}

}
