#pragma once

#include "engine/core/Engine.h"
#include "game/run/RewardAds.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}
namespace sdk::ads {
class AdService;
class RewardedAd;
}

namespace game {

/// The advertising manager, on the object named and tagged "AdsManager": shows rewarded ads from the
/// engine's ad service and pays, when an ad closes, every reward whose request is pending: the continue
/// (the active scene again), the extra spin (the wheel's OnClickSpin) and the triple reward
/// (GameManage::X3Reward). The first manager survives scene loads; later copies remove themselves.
class AdsManager : public engine::Component, public RewardAds {
public:
    /// The manager that survives scene loads; null until the first is created.
    static inline AdsManager* Instance = nullptr;
    /// Pending rewards: what the next closing ad pays.
    static inline bool IsContinueVideo = false;
    static inline bool Isx3Video = false;
    static inline bool IsSpinVideo = false;

    /// The player's text when a request finds no ad ready to show.
    static constexpr const char* kNoVideoText = "No video available, try again later";

    static void Describe(engine::TypeBuilder<AdsManager>& type);

    /// The rewarded ad-unit identifier of the advertising account.
    std::string rewardedAdId = "stuntline-house-rewarded";
    /// The no-internet notice.
    engine::Ref<engine::GameObject> InternetCheck;
    /// The no-video notice and its label, shown for `noVideoSeconds` of real time.
    engine::Ref<engine::GameObject> NoVideoNotice;
    engine::Ref<engine::ui::Text> NoVideoText;
    float noVideoSeconds = 2.5f;
    /// Seconds of real time before each new try after a failed load; the last one repeats.
    std::vector<float> loadRetryDelays{5.0f, 30.0f, 120.0f};

    /// The loaded ad, or null.
    std::shared_ptr<sdk::ads::RewardedAd> rewardedAd;

    void RequestContinueRewardAd() override;
    void RequestX3RewardAd() override;
    void RequestSpinRewardAd();
    /// Loads a new rewarded ad, replacing the current one.
    void RequestRewardAd();
    /// Shows the loaded ad if it can be shown; true when it is shown.
    bool ShowRewardAd();

    /// Failed loads in a row since the last good one.
    int failedLoads() const { return m_failedLoads; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Request(bool& pendingFlag);
    void AttachHandlers(sdk::ads::RewardedAd& ad);
    void PayOut();
    void Restore();
    void RetryLoadLater();
    void ShowNoVideo();
    void SetVolume(float volume);
    sdk::ads::AdService* Service() const;
    engine::Routine RetryLoad(float seconds);
    engine::Routine HideNoVideo(float seconds);

    engine::RoutineId m_retry;
    engine::RoutineId m_noVideoHide;
    int m_failedLoads = 0;
    /// The shown ad has played to the end.
    bool m_earned = false;
    bool m_removed = false;
};

/// The advertising manager's class-wide state as at program start.
void ResetAdsState();

}
