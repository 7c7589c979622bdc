#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Opens a panel built from a prefab under `parent` (its own object when empty): built at the first
/// `Open()`, shown again at the later ones.
class PrefabPanel : public engine::Component {
public:
    engine::PrefabRef prefab;
    engine::Ref<engine::GameObject> parent;

    static void Describe(engine::TypeBuilder<PrefabPanel>& type);

    void Open();
    /// The panel once built, else null.
    engine::GameObject* panel() const { return m_panel.get(); }

private:
    engine::Ref<engine::GameObject> m_panel;
};

}
