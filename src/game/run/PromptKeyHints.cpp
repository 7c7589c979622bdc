/*
 * Compares the prompt line with the list of prompts at start and after each frame's updates, and
 * switches the hint objects to match.
 */
#include "game/run/PromptKeyHints.h"

#include "engine/ui/Text.h"

namespace game {

void PromptKeyHints::Describe(engine::TypeBuilder<PromptKeyHints>& type) {
    type.Field("tips", &PromptKeyHints::tips)
        .Field("prompts", &PromptKeyHints::prompts)
        .Field("hints", &PromptKeyHints::hints);
}

void PromptKeyHints::Show() {
    const std::string& shown = tips ? tips->GetText() : std::string();
    for (std::size_t i = 0; i < hints.size(); ++i) {
        if (engine::GameObject* hint = hints[i]) {
            // An empty prompt line, or a hint without a matching prompt entry, hides the hint.
            const bool wanted = i < prompts.size() && !shown.empty() && shown == prompts[i];
            if (hint->activeSelf() != wanted) {
                hint->SetActive(wanted);
            }
        }
    }
}

}
