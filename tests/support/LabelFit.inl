#pragma once

#include "engine/core/GameObject.h"

namespace testing_support {

template <class LayOut>
std::vector<std::string> PanelOverflows(const engine::ui::FontAtlas& fonts, engine::GameObject& canvas,
                                        LayOut&& layOut, int& checked) {
    std::vector<engine::GameObject*> panels;
    for (const auto& child : canvas.children()) {
        panels.push_back(child.get());
    }
    std::vector<std::string> found;
    for (engine::GameObject* panel : panels) {
        for (engine::GameObject* other : panels) {
            other->SetActive(other == panel);
        }
        layOut();
        for (std::string& overflow : LabelOverflows(fonts, *panel, checked)) {
            found.push_back(std::move(overflow));
        }
    }
    return found;
}

}
