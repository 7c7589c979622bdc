#pragma once

#include "engine/core/Engine.h"
#include "game/rewards/RewardFields.h"

namespace engine::ui {
class Image;
class Text;
}

namespace game {

/// One day of the daily-reward list.
class DailyRewardUI : public engine::Component {
public:
    enum class DailyRewardState { UNCLAIMED_AVAILABLE, UNCLAIMED_UNAVAILABLE, CLAIMED };

    bool showRewardName = false;
    engine::Ref<engine::ui::Text> textDay;
    engine::Ref<engine::ui::Text> textReward;
    engine::Ref<engine::ui::Image> imageRewardBackground;
    engine::Ref<engine::ui::Image> imageReward;
    /// shown while the day can be claimed
    engine::Ref<engine::GameObject> ClaimAvailable;
    engine::Ref<engine::ui::Image> CheckBox;
    /// sprite names of the check box: claimed, and not (yet) claimed
    std::string right = "check";
    std::string wrong = "cross";

    /// 1-based
    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

    static void Describe(engine::TypeBuilder<DailyRewardUI>& type);
    /// Fills the labels and the picture from `day` and `reward`.
    void Initialize();
    /// Shows `state`.
    void Refresh();
};

} // namespace game
