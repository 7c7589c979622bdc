#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class GraphicsSetting;

/// The graphics menu: shows the stored values on its toggles and drop-downs when it starts, and stores and
/// applies a value when the player changes a control. The on/off handlers do their work at the end of the
/// frame in which the control changed.
class Settings_Menu : public engine::Component {
public:
    /// The object with the GraphicsSetting component.
    engine::Ref<engine::GameObject> GraphicsQuality;
    engine::Ref<engine::ui::Toggle> displayFPS;
    engine::Ref<engine::ui::Toggle> bloomEffect;
    engine::Ref<engine::ui::Toggle> postEffects;
    engine::Ref<engine::ui::Toggle> fogEffect;
    engine::Ref<engine::ui::Toggle> dynamicResolution;
    engine::Ref<engine::ui::Toggle> vSync;
    engine::Ref<engine::ui::Toggle> HDR;
    engine::Ref<engine::ui::Toggle> ghosts;
    /// Quality preset (8 entries), resolution step (4) and anti-aliasing step (4), by index.
    engine::Ref<engine::ui::Dropdown> qualityLevel;
    engine::Ref<engine::ui::Dropdown> resolutionQuality;
    engine::Ref<engine::ui::Dropdown> antiAliasing;

    static void Describe(engine::TypeBuilder<Settings_Menu>& type);

    void Set_Quality_Level();
    void Set_Resolution_Quality();
    void Set_Anti_Aliasing();
    void Set_Display_FPS();
    void Set_Bloom_Effect();
    void Set_Post_Effects();
    void Set_Dynamic_Resolution();
    void Set_Fog_Effect();
    void Set_vSync();
    void Set_HDR();
    /// Takes effect from the next level started.
    void Set_Ghosts();
    void Disable_Object(std::string target);

protected:
    void Start() override;

private:
    engine::Routine Display_FPS();
    engine::Routine Bloom_Effect();
    engine::Routine Post_Effects_Save(std::vector<std::weak_ptr<void>> lives, std::vector<engine::Component*> cameras);
    engine::Routine Dynamic_Resolution();
    engine::Routine Fog_Effect();
    engine::Routine v_Sync();
    engine::Routine Toggle_HDR();
    engine::Routine Ghosts();

    /// Stores a toggle's state, 1 or 0, in its key; the stored value (0 with no toggle).
    int StoreToggle(const engine::Ref<engine::ui::Toggle>& toggle, const char* key);
    GraphicsSetting* graphicsSetting() const;
};

}
