#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class FontAtlas;
}

namespace testing_support {

/// Every active label under `root` whose text, at the size it is drawn, leaves its rectangle: too wide for
/// a one-line label, a word broken in two or lines past the bottom for a wrapped one, or a button's label
/// closer than a small margin to its pill's sides. One line per label: its path, text and sizes. `checked`
/// grows by the labels looked at.
std::vector<std::string> LabelOverflows(const engine::ui::FontAtlas& fonts, engine::GameObject& root,
                                        int& checked);

/// Shows each child of `canvas` alone (its own children as the scene has them), lays it out with
/// `layOut`, and collects the overflows of all of them.
template <class LayOut>
std::vector<std::string> PanelOverflows(const engine::ui::FontAtlas& fonts, engine::GameObject& canvas,
                                        LayOut&& layOut, int& checked);

}

#include "LabelFit.inl"
