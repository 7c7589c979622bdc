/*
 * Ties six component types to the strings the registry knows them by; each string repeats its
 * class name but is written out separately, so renaming a class leaves the registered name
 * unchanged.
 */
#include "game/riding/controls/ControlsComponents.h"

#include "game/riding/controls/BoundKeyHints.h"
#include "game/riding/controls/BoundKeyLegend.h"
#include "game/riding/controls/ControlsPanel.h"
#include "game/riding/controls/RideButtonLayout.h"

namespace game {

void RegisterControlsComponents(engine::ComponentRegistry& registry) {
    registry.Register<BoundKeyHints>("BoundKeyHints");
    registry.Register<KeyCapSlot>("KeyCapSlot");
    registry.Register<BoundKeyLegend>("BoundKeyLegend");
    registry.Register<BoundKeyText>("BoundKeyText");
    registry.Register<ControlsPanel>("ControlsPanel");
    registry.Register<RideButtonLayout>("RideButtonLayout");
}

}
