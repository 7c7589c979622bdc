/*
 * Shows a panel made from a prefab, keeping the built one in m_panel so that a repeated Open
 * reactivates it instead of making a second.
 */
#include "game/settings/PrefabPanel.h"

#include "engine/core/Log.h"

namespace game {

void PrefabPanel::Describe(engine::TypeBuilder<PrefabPanel>& type) {
    type.Field("prefab", &PrefabPanel::prefab).Field("parent", &PrefabPanel::parent).Method("Open", &PrefabPanel::Open);
}

void PrefabPanel::Open() {
    if (engine::GameObject* open = m_panel.get()) {
        open->SetActive(true);
        return;
    }
    if (!prefab) {
        engine::Log::Warning("PrefabPanel on '" + gameObject().Path() + "': no prefab to open");
        return;
    }
    // The same object supplies the panel's position and rotation and becomes its parent.
    engine::GameObject& under = parent ? *parent : gameObject();
    m_panel = engine().Instantiate(prefab, under.transform().position(), under.transform().rotation(), &under);
}

}
