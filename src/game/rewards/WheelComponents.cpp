/*
 * Registers the component types of the prize wheel screen, including its config, sectors, rim dots
 * and spin timer, so that scene data can refer to each by its text name.
 */
#include "game/rewards/WheelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/rewards/OrvaneWheel.h"
#include "game/rewards/OrvaneWheelConfig.h"
#include "game/rewards/TimerForSpin.h"
#include "game/rewards/WheelPart.h"

namespace game {

void RegisterWheelComponents(engine::ComponentRegistry& registry) {
    registry.Register<OrvaneWheel>("OrvaneWheel");
    registry.Register<OrvaneWheelConfig>("OrvaneWheelConfig");
    registry.Register<WheelPart>("WheelPart");
    registry.Register<DotForSound>("DotForSound");
    registry.Register<SetSortOrder>("SetSortOrder");
    registry.Register<TimerForSpin>("TimerForSpin");
}

}
