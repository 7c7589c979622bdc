/*
 * Ties each daily reward component type to the text name under which the registry knows it; the
 * names must match those in scene files.
 */
#include "game/rewards/RewardsComponents.h"

#include "game/rewards/DailyRewardUI.h"
#include "game/rewards/DailyRewards.h"
#include "game/rewards/DailyRewardsInterface.h"

namespace game {

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
    registry.Register<DailyRewards>("DailyRewards");
    registry.Register<DailyRewardsInterface>("DailyRewardsInterface");
    registry.Register<DailyRewardUI>("DailyRewardUI");
}

} // namespace game
