#pragma once

namespace game {

/// What the level run manager asks of the advertising manager, the component on the object tagged
/// "AdsManager". The advertising manager implements it beside engine::Component; callers find it with
/// GetComponent<RewardAds>() on that object, and a missing manager means nothing happens.
class RewardAds {
public:
    virtual ~RewardAds() = default;
    /// Shows the continue advertisement; when it closes, the manager loads the active scene again. Shows the
    /// no-connection notice itself when offline.
    virtual void RequestContinueRewardAd() = 0;
    /// Shows the triple-reward advertisement; when it closes, the manager calls GameManage::X3Reward.
    virtual void RequestX3RewardAd() = 0;
};

}
