/*
 * Ties the settings component classes to the strings that scene files look them up by, and
 * restores static fields that would otherwise outlive a scene. A class can be renamed freely, but
 * its string must stay as the scene files spell it.
 */
#include "game/settings/SettingsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/settings/Display_FPS.h"
#include "game/settings/FPS60.h"
#include "game/settings/FrameGovernor.h"
#include "game/settings/FramerateCounter.h"
#include "game/settings/GraphicsSetting.h"
#include "game/settings/Load_Settings.h"
#include "game/settings/PrefabPanel.h"
#include "game/settings/QualityChanger.h"
#include "game/settings/Setting.h"
#include "game/settings/Settings_Menu.h"

namespace game {

void RegisterSettingsComponents(engine::ComponentRegistry& registry) {
    registry.Register<Setting>("Setting");
    registry.Register<Settings_Menu>("Settings_Menu");
    registry.Register<Load_Settings>("Load_Settings");
    registry.Register<GraphicsSetting>("GraphicsSetting");
    registry.Register<Display_FPS>("Display_FPS");
    registry.Register<FPS60>("FPS60");
    registry.Register<FramerateCounter>("FramerateCounter");
    registry.Register<FrameGovernor>("FrameGovernor");
    registry.Register<PrefabPanel>("PrefabPanel");
}

void ResetSettingsState() {
    // These two values repeat the initialisers in Setting.h, so a changed default has to be
    // changed in both places.
    Setting::isMusic = true;
    Setting::isSoundEffect = true;
    QualityChanger::CurrentResolution = 3;
}

}
