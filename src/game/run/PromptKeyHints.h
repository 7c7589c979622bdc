#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace game {

/// Beside the tutorial's prompt line: shows the keys and gamepad buttons that answer the prompt on screen,
/// for players on a keyboard or a gamepad. `hints[i]` is shown while the prompt reads `prompts[i]`.
class PromptKeyHints : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PromptKeyHints>& type);

    engine::Ref<engine::ui::Text> tips;
    std::vector<std::string> prompts;
    std::vector<engine::Ref<engine::GameObject>> hints;

protected:
    void Start() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show();
};

}
