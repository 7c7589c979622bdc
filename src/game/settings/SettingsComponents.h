#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the settings components by the names scene files use: "Setting", "Settings_Menu",
/// "Load_Settings", "GraphicsSetting", "Display_FPS", "FPS60", "FramerateCounter",
/// "FrameGovernor" and "PrefabPanel".
void RegisterSettingsComponents(engine::ComponentRegistry& registry);

/// Puts the settings' class-wide state back as at program start (the audio flags, the governor's place in
/// its resolution cycle).
void ResetSettingsState();

}
