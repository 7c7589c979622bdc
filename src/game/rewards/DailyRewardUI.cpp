/*
 * Draws one day's entry from values its owner sets. Initialize writes what depends on day and
 * reward, Refresh what depends on state, so each has to be called again after its values change. A
 * widget that is not assigned is skipped.
 */
#include "game/rewards/DailyRewardUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void DailyRewardUI::Describe(engine::TypeBuilder<DailyRewardUI>& type) {
    type.Field("showRewardName", &DailyRewardUI::showRewardName)
        .Field("textDay", &DailyRewardUI::textDay)
        .Field("textReward", &DailyRewardUI::textReward)
        .Field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
        .Field("imageReward", &DailyRewardUI::imageReward)
        .Field("ClaimAvailable", &DailyRewardUI::ClaimAvailable)
        .Field("CheckBox", &DailyRewardUI::CheckBox)
        .Field("right", &DailyRewardUI::right)
        .Field("wrong", &DailyRewardUI::wrong);
}

void DailyRewardUI::Initialize() {
    if (textDay) {
        textDay->SetText("Day " + std::to_string(day));
    }
    if (textReward) {
        // A reward of 500 with unit "stars" reads "500 stars", or "500" without showRewardName;
        // below 1 the unit stands alone.
        if (reward.reward >= 1) {
            textReward->SetText(std::to_string(reward.reward) + (showRewardName ? " " + reward.unit : ""));
        } else {
            textReward->SetText(reward.unit);
        }
    }
    if (imageReward && !reward.sprite.empty()) {
        imageReward->SetSprite(reward.sprite);
    }
}

void DailyRewardUI::Refresh() {
    if (ClaimAvailable) {
        ClaimAvailable->SetActive(state == DailyRewardState::UNCLAIMED_AVAILABLE);
    }
    if (CheckBox) {
        // Both unclaimed states show the same sprite.
        CheckBox->SetSprite(state == DailyRewardState::CLAIMED ? right : wrong);
    }
}

} // namespace game
